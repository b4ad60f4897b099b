#include "toolkit/cameras/VerticalDraggableCamera.h"

#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTargets.h"

#include <algorithm>
#include <cmath>

namespace Toolkit {

namespace {
// A press that moves less than this (window pixels) is a tap, not a drag.
constexpr float kDragThresholdPixels = 12.0f;
} // namespace

VerticalDraggableCamera::VerticalDraggableCamera()
{
    WantUpdates(Platform::kUpdateLate);
}

Platform::Render::Camera* VerticalDraggableCamera::Camera()
{
    if (!_camera)
    {
        _camera = GetGameObject().GetComponent<Platform::Render::Camera>();
    }
    return _camera.Get();
}

void VerticalDraggableCamera::Init()
{
    const float halfHeight = Camera() != nullptr ? Camera()->OrthographicSize() : 0.0f;
    _softMin = _minPosition + halfHeight;
    _softMax = _maxPosition - halfHeight;
    if (_softMin > _softMax)
    {
        // The view is taller than the range: keep the range's middle in view.
        const float middle = (_minPosition + _maxPosition) * 0.5f;
        _softMin = middle;
        _softMax = middle;
    }
    _initialized = true;
    _lastHeight = GetTransform().Position().y;
}

void VerticalDraggableCamera::SetMovementLocked(bool locked)
{
    _movementLocked = locked;
    if (locked && (_dragging || _pressed))
    {
        _dragging = false;
        _pressed = false;
        SpringBack();
    }
}

void VerticalDraggableCamera::MoveTo(float x, float y, float z)
{
    _autoMove.Kill();
    _spring.Kill();
    GetTransform().SetPosition({x, y, z});
}

void VerticalDraggableCamera::AutoMove(float x, float y, float z, float duration)
{
    _autoMove.Kill();
    _spring.Kill();
    if (_initialized)
    {
        y = std::clamp(y, _softMin, _softMax);
    }
    _autoMove = Platform::Tween::DoMove(GetTransform(), {x, y, z}, duration)
                    .SetEase(Platform::Tween::EEase::InOutQuad)
                    .OnComplete([this]() { _onAutoMoveEnd.Raise(); });
}

void VerticalDraggableCamera::AddToParallax(Platform::Transform& transform, float multiplier)
{
    _parallax.push_back({&transform, multiplier});
}

void VerticalDraggableCamera::SetHeight(float y)
{
    Platform::Vector3 position = GetTransform().Position();
    position.y = y;
    GetTransform().SetPosition(position);
}

void VerticalDraggableCamera::SpringBack()
{
    if (!_initialized)
    {
        return;
    }
    const Platform::Vector3 position = GetTransform().Position();
    const float target = std::clamp(position.y, _softMin, _softMax);
    if (target != position.y)
    {
        _spring = Platform::Tween::DoMove(GetTransform(), {position.x, target, position.z}, _springSeconds)
                      .SetEase(Platform::Tween::EEase::OutQuad);
    }
}

void VerticalDraggableCamera::LateUpdate()
{
    auto& input = Platform::Engine::Current().GetInput();
    Platform::Render::Camera* camera = Camera();
    if (!_movementLocked && camera != nullptr)
    {
        const float pixelsPerUnit = camera->PixelsPerUnit(Platform::Engine::Current().GetUi().OutputSize());
        const auto& touches = input.Touches();
        if (!touches.empty() && pixelsPerUnit > 0.0f)
        {
            const Platform::Input::Touch& touch = touches.front();
            switch (touch.phase)
            {
                case Platform::Input::ETouchPhase::Began:
                    _pressed = true;
                    _dragging = false;
                    _travelled = 0.0f;
                    _pressY = touch.position.y;
                    break;
                case Platform::Input::ETouchPhase::Moved:
                case Platform::Input::ETouchPhase::Stationary:
                    if (_pressed)
                    {
                        _travelled = std::abs(touch.position.y - _pressY);
                        if (!_dragging && _travelled > kDragThresholdPixels)
                        {
                            _dragging = true;
                            _autoMove.Kill();
                            _spring.Kill();
                        }
                        if (_dragging && touch.delta.y != 0.0f)
                        {
                            // Screen y points down: dragging down shows what lies above.
                            float y = GetTransform().Position().y + touch.delta.y / pixelsPerUnit;
                            if (_initialized)
                            {
                                y = std::clamp(y, _softMin - _overscroll, _softMax + _overscroll);
                            }
                            SetHeight(y);
                        }
                    }
                    break;
                case Platform::Input::ETouchPhase::Ended:
                case Platform::Input::ETouchPhase::Canceled:
                    if (_pressed)
                    {
                        _pressed = false;
                        _dragging = false;
                        SpringBack();
                    }
                    break;
            }
        }
        if (const float wheel = input.WheelDelta(); wheel != 0.0f && !_pressed)
        {
            _autoMove.Kill();
            _spring.Kill();
            float y = GetTransform().Position().y + wheel * _wheelStep;
            if (_initialized)
            {
                y = std::clamp(y, _softMin, _softMax);
            }
            SetHeight(y);
        }
    }
    const float height = GetTransform().Position().y;
    if (const float moved = height - _lastHeight; moved != 0.0f)
    {
        std::erase_if(_parallax, [](const ParallaxLayer& layer) { return !layer.transform; });
        for (ParallaxLayer& layer : _parallax)
        {
            Platform::Vector3 position = layer.transform->LocalPosition();
            position.y += moved * layer.multiplier;
            layer.transform->SetLocalPosition(position);
        }
    }
    _lastHeight = height;
}

void VerticalDraggableCamera::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_minPosition", _minPosition);
    fields.Read("_maxPosition", _maxPosition);
    fields.Read("_overscroll", _overscroll);
    fields.Read("_wheelStep", _wheelStep);
    fields.Read("_springSeconds", _springSeconds);
    _overscroll = std::max(0.0f, _overscroll);
    _springSeconds = std::max(0.0f, _springSeconds);
}

} // namespace Toolkit
