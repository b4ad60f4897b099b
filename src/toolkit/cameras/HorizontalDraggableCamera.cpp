/*
 * Drags a camera along x between soft limits, while `DragAxis` does the finger and glide
 * arithmetic and calls back through the `IHost` methods near the end. In each late update a
 * running auto move comes first, then the drag, then the glide. All of these, like zoom changes
 * and `Translate`, end in `Move`, which alone writes the camera's position and takes the parallax
 * layers along. The limits depend on the view width, so the camera has to be found before
 * `Initialize` runs.
 */
#include "toolkit/cameras/HorizontalDraggableCamera.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/GameObject.h"
#include "toolkit/cameras/ZoomCamera.h"
#include "toolkit/input/PointerInputController.h"

#include <algorithm>
#include <cmath>

namespace Toolkit {

using Platform::Vector3;

namespace {

// `Move` drops steps up to and including this size. A slow drag within the limits is not lost:
// `DragAxis` keeps its grab point, so 0.03 in one frame and 0.03 more in the next add up to 0.06,
// which passes.
constexpr float kSmallestMove = 0.05f;

} // namespace

void HorizontalDraggableCamera::Awake()
{
    _camera = GetGameObject().GetComponent<Platform::Render::Camera>();
    if (!_camera)
    {
        Framework::Log::Error(
            "HorizontalDraggableCamera", "{0} has no camera; it cannot be dragged", GetGameObject().Name());
    }
    Initialize();
}

void HorizontalDraggableCamera::OnDestroy()
{
    if (auto* manager = _lateUpdateManager.Get())
    {
        manager->Remove(this);
    }
    _zoomSubscription.Reset();
}

// The orthographic size is half the view's height, so the aspect ratio turns it into half the
// width: size 8 on a 1080 by 1920 output gives 4.5. Without a camera it is 0; without a pipeline
// the portrait size below is used.
float HorizontalDraggableCamera::HalfViewWidth() const
{
    const Platform::Render::Camera* camera = _camera.Get();
    if (camera == nullptr)
    {
        return 0.0f;
    }
    Platform::Render::SizeI output{1080, 1920};
    if (auto* pipeline = Platform::Render::RenderPipeline::Current())
    {
        output = pipeline->OutputSize();
    }
    if (output.h <= 0)
    {
        return camera->OrthographicSize();
    }
    return camera->OrthographicSize() * static_cast<float>(output.w) / static_cast<float>(output.h);
}

// Keeps the minimum at or below the maximum, which `std::clamp` requires in `AutoMove` and the
// zoom handler: 2 and -1 become 2 and 2.
void HorizontalDraggableCamera::SetLimits(float minLimit, float maxLimit)
{
    _minLimit = minLimit;
    // Content narrower than the view: the view rests at its left end.
    _maxLimit = std::max(maxLimit, minLimit);
}

void HorizontalDraggableCamera::Initialize()
{
    // With a half width of 5.625, a margin of 4 and positions -5 and 5, `h` is 1.625 and the
    // limits are -4.375 and 4.375; both branches agree at a zoom factor of 1.
    _distanceToCenter = HalfViewWidth();
    const float h = _distanceToCenter - _cameraScreenMoveMargin;
    if (auto* zoom = GetGameObject().GetComponent<ZoomCamera>())
    {
        SetLimits(_minPosition + h / _zoomFactor - _zoomFactor, _maxPosition - h / _zoomFactor + _zoomFactor);
        _zoomSubscription = zoom->OnZoomChange().Subscribe([this](float factor) { ZoomOnZoomChange(factor); });
    }
    else
    {
        SetLimits(_minPosition + h - 1.0f, _maxPosition - h + 1.0f);
    }
    if (Framework::LateUpdateManager* manager = Framework::LateUpdateManager::Instance())
    {
        _lateUpdateManager = manager;
        manager->Add(*this);
    }
}

// A larger factor moves both limits outwards by the same amount. The camera is then clamped into
// the new range through `MoveTo`, so the layers follow it.
void HorizontalDraggableCamera::ZoomOnZoomChange(float zoomFactor)
{
    const float h = _distanceToCenter - _cameraScreenMoveMargin;
    SetLimits(_minPosition + h / _zoomFactor - zoomFactor, _maxPosition - h / _zoomFactor + zoomFactor);
    const Vector3 position = Transform().Position();
    MoveTo({std::clamp(position.x, _minLimit, _maxLimit), position.y, position.z});
}

void HorizontalDraggableCamera::MoveTo(Vector3 position)
{
    const Vector3 current = Transform().Position();
    Move({position.x - current.x, position.y - current.y, position.z - current.z});
}

void HorizontalDraggableCamera::Move(Vector3 delta)
{
    if (delta.y != 0.0f || delta.z != 0.0f)
    {
        Framework::Log::Warn("CameraController", "You are trying to move camera y position!!!");
    }
    if (std::abs(delta.x) <= kSmallestMove)
    {
        return;
    }
    _isMovingCamera = true;
    Vector3 position = Transform().Position();
    position.x += delta.x;
    Transform().SetPosition(position);
    for (auto& [layer, multiplier] : _parallaxMovement)
    {
        // A layer with multiplier 0.5 goes 0.1 when the camera goes 0.2; an empty reference is
        // skipped.
        if (Platform::Transform* transform = layer.Get())
        {
            Vector3 at = transform->Position();
            at.x += delta.x * multiplier;
            transform->SetPosition(at);
        }
    }
}

// Only records the move: the camera sets off in the next `OnLateUpdate`, even while movement is
// locked, and a move already running is replaced.
void HorizontalDraggableCamera::AutoMove(Vector3 position)
{
    _autoMove.Start(
        Transform().Position().x,
        std::clamp(position.x, _minLimit, _maxLimit),
        _autoMoveDuration,
        Platform::Engine::Current().GetTime().GameTime());
}

void HorizontalDraggableCamera::AutoMove(float xPosition)
{
    const Vector3 current = Transform().Position();
    AutoMove({xPosition, current.y, current.z});
}

void HorizontalDraggableCamera::LockMovementThisFrame()
{
    _drag.LockThisFrame();
    _isMovingCamera = false;
}

void HorizontalDraggableCamera::SetMovementLocked(bool locked)
{
    _drag.SetLocked(locked);
    if (locked)
    {
        _isMovingCamera = false;
    }
}

void HorizontalDraggableCamera::Translate(bool direction)
{
    const float x = Transform().Position().x;
    if (direction ? x > _maxLimit : x < _minLimit)
    {
        return;
    }
    // Locking comes first because it clears `_isMovingCamera`, which `Move` then sets.
    LockMovementThisFrame();
    const auto frameTime = static_cast<float>(Platform::Engine::Current().GetTime().DeltaTime());
    Move({(direction ? _translationSpeed : -_translationSpeed) * frameTime, 0.0f, 0.0f});
}

bool HorizontalDraggableCamera::OutOfTheMinLimit() const
{
    return Transform().Position().x < _minLimit;
}

bool HorizontalDraggableCamera::OutOfTheRightLimit() const
{
    return Transform().Position().x > _maxLimit;
}

bool HorizontalDraggableCamera::OutOfTheLimits() const
{
    return OutOfTheMinLimit() || OutOfTheRightLimit();
}

void HorizontalDraggableCamera::OnLateUpdate()
{
    auto& time = Platform::Engine::Current().GetTime();
    const auto frameTime = static_cast<float>(time.DeltaTime());
    if (_autoMove.Active())
    {
        // Drops the grab, so a finger still held takes a fresh hold after the move instead of
        // pulling the camera by the distance travelled.
        _drag.StopFollowing();
        bool arrived = false;
        const float x = _autoMove.At(time.GameTime(), arrived);
        const Vector3 current = Transform().Position();
        MoveTo({x, current.y, current.z});
        if (arrived)
        {
            _autoMove.Stop();
            _isMovingCamera = false;
        }
    }
    else if (!_drag.Locked() && !_drag.Drag(*this, DragTuning(), frameTime))
    {
        _drag.Glide(*this, DragTuning(), frameTime);
    }
    // Comes last, so that a lock taken for this frame has held off the drag and the glide above.
    _drag.EndFrame();
}

DragAxis::Tuning HorizontalDraggableCamera::DragTuning() const
{
    DragAxis::Tuning tuning;
    tuning.maxSpeed = _maxSpeed;
    tuning.acceleration = _acceleration;
    tuning.elasticity = _elasticity;
    tuning.zoomFactor = _zoomFactor;
    tuning.minLimit = _minLimit;
    tuning.maxLimit = _maxLimit;
    return tuning;
}

float HorizontalDraggableCamera::AxisPosition() const
{
    return Transform().Position().x;
}

void HorizontalDraggableCamera::MoveAlong(float delta)
{
    Move({delta, 0.0f, 0.0f});
}

void HorizontalDraggableCamera::SnapBack(float target)
{
    AutoMove(target);
}

void HorizontalDraggableCamera::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_cameraScreenMoveMargin", _cameraScreenMoveMargin);
    fields.Read("_minPosition", _minPosition);
    fields.Read("_maxPosition", _maxPosition);
    fields.Read("_maxSpeed", _maxSpeed);
    fields.Read("_translationSpeed", _translationSpeed);
    fields.Read("_acceleration", _acceleration);
    fields.Read("_elasticity", _elasticity);
    fields.Read("_autoMoveDuration", _autoMoveDuration);
    // A negative maximum would turn the glide around at release and a negative acceleration would
    // speed it up, so both are raised to 0.
    if (_maxSpeed < 0.0f || _acceleration < 0.0f)
    {
        fields.Error("_maxSpeed and _acceleration cannot be negative");
        _maxSpeed = std::max(_maxSpeed, 0.0f);
        _acceleration = std::max(_acceleration, 0.0f);
    }
}

} // namespace Toolkit
