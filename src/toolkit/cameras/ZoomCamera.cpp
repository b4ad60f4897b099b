/*
 * Turns pinches and timed zooms into orthographic sizes on the camera cached when the component
 * wakes. Direct calls, pinches and each frame of an auto zoom all end in `SetZoom`, which clamps
 * the size, updates the zoom factor and tells listeners. The late update runs an auto zoom in
 * preference to a pinch, then releases a one-frame lock.
 */
#include "toolkit/cameras/ZoomCamera.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "toolkit/easing/EasingCurves.h"
#include "toolkit/input/PointerInputController.h"

#include <algorithm>
#include <cmath>

namespace Toolkit {

void ZoomCamera::Awake()
{
    _camera = GetGameObject().GetComponent<Platform::Render::Camera>();
    Initialize();
}

void ZoomCamera::Initialize()
{
    // With no manager the component stays off the list, so pinches and auto zooms have no effect
    // until a later call finds one.
    Framework::LateUpdateManager* manager = Framework::LateUpdateManager::Instance();
    if (manager == nullptr)
    {
        return;
    }
    _lateUpdateManager = manager;
    manager->Add(*this);
}

void ZoomCamera::OnDestroy()
{
    if (auto* manager = _lateUpdateManager.Get())
    {
        manager->Remove(this);
    }
}

void ZoomCamera::Zoom(float value)
{
    if (auto* camera = _camera.Get())
    {
        SetZoom(camera->OrthographicSize() + value);
    }
}

void ZoomCamera::SetZoom(float value)
{
    auto* camera = _camera.Get();
    // A NaN would pass through the clamp unchanged, so it is refused here.
    if (camera == nullptr || !std::isfinite(value))
    {
        return;
    }
    const float size = std::clamp(value, _minZoom, _maxZoom);
    camera->SetOrthographicSize(size);
    // Computed before the event so listeners and `ZoomFactor` agree: a minimum of 4 at size 8
    // gives 0.5.
    _zoomFactor = _minZoom / camera->OrthographicSize();
    _onZoomChange.Raise(_zoomFactor);
}

void ZoomCamera::AutoZoom(float value)
{
    auto* camera = _camera.Get();
    if (camera == nullptr || !std::isfinite(value))
    {
        return;
    }
    _autoZoomStartingValue = camera->OrthographicSize();
    _autoZoomDestinyValue = std::clamp(value, _minZoom, _maxZoom);
    _autoZoomTime = Platform::Engine::Current().GetTime().GameTime();
    _isAutoZoom = true;
}

void ZoomCamera::LockZoomThisFrame()
{
    // A lock already standing without a pending release came from `SetZoomLocked`, so no release
    // is scheduled for it.
    if (!_zoomLocked || _unlockZoomNextFrame)
    {
        _unlockZoomNextFrame = true;
    }
    _zoomLocked = true;
}

void ZoomCamera::OnLateUpdate()
{
    if (_isAutoZoom)
    {
        const double elapsed = Platform::Engine::Current().GetTime().GameTime() - _autoZoomTime;
        // Sets the exact target after the last eased frame; a duration of 0 must not reach the
        // curve, which divides by it.
        if (elapsed > _autoZoomDuration || _autoZoomDuration <= 0.0f)
        {
            SetZoom(_autoZoomDestinyValue);
            _isAutoZoom = false;
        }
        else
        {
            SetZoom(static_cast<float>(EasingCurves::Evaluate(
                EasingCurves::Curve::QuadEaseOut,
                elapsed,
                _autoZoomStartingValue,
                _autoZoomDestinyValue - _autoZoomStartingValue,
                _autoZoomDuration)));
        }
    }
    else if (auto* input = PointerInputController::Instance(); input != nullptr)
    {
        // The pinch is read every frame, locked or not, so that a locked frame's finger movement
        // is not added to the next frame's.
        if (input->IsPinching() && !_zoomLocked)
        {
            // With the default factor, a pinch value of 50 adds 0.5 to the size.
            Zoom(input->PinchValue() * _pinchToZoomFactor);
        }
    }
    if (_unlockZoomNextFrame)
    {
        _unlockZoomNextFrame = false;
        _zoomLocked = false;
    }
}

void ZoomCamera::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_autoZoomDuration", _autoZoomDuration);
    fields.Read("_pinchToZoomFactor", _pinchToZoomFactor);
    fields.Read("_minZoom", _minZoom);
    fields.Read("_maxZoom", _maxZoom);
    // The negated comparisons also catch NaN. Both limits are reset together so the clamp keeps an
    // ordered range.
    if (!(_minZoom > 0.0f) || !(_maxZoom >= _minZoom) || !std::isfinite(_maxZoom))
    {
        fields.Error("_minZoom must be above 0 and _maxZoom not below it");
        _minZoom = 4.0f;
        _maxZoom = 10.0f;
    }
}

} // namespace Toolkit
