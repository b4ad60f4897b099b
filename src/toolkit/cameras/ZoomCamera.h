#pragma once

#include "framework/update/UpdateManager.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace Platform::Render {
class Camera;
}

namespace Toolkit {

/// Lets two fingers zoom the orthographic camera on its own object within [`MinZoom`,
/// `MaxZoom`], and zooms to a value with a quadratic ease-out over "_autoZoomDuration" (0.3 s).
/// Fingers moving together enlarge the view. Fields: "_autoZoomDuration", "_pinchToZoomFactor"
/// (0.01 size per pixel), "_minZoom" (4), "_maxZoom" (10). Driven from the late-update list.
/// Main thread only.
class ZoomCamera final : public Platform::Component, public Framework::ILateUpdatable
{
public:
    /// Changes the orthographic size by `value`.
    void Zoom(float value);
    /// Sets the orthographic size, clamped to the range, and raises `OnZoomChange`.
    void SetZoom(float value);
    /// Eases the size to `value` (clamped) over the auto-zoom duration.
    void AutoZoom(float value);
    /// Ignores pinches until the end of the next late update (a lock set through
    /// `SetZoomLocked` stays).
    void LockZoomThisFrame();
    /// Joins the late-update list (done when the component wakes).
    void Initialize();

    float MinZoom() const { return _minZoom; }

    void SetMinZoom(float value) { _minZoom = value; }

    float MaxZoom() const { return _maxZoom; }

    void SetMaxZoom(float value) { _maxZoom = value; }

    bool ZoomLocked() const { return _zoomLocked; }

    void SetZoomLocked(bool locked) { _zoomLocked = locked; }

    bool IsAutoZoom() const { return _isAutoZoom; }

    /// `MinZoom` / the current size: 1 at the closest zoom.
    float ZoomFactor() const { return _zoomFactor; }

    /// Raised after every zoom change with the new zoom factor.
    Platform::Sink<float> OnZoomChange() { return Platform::Sink<float>(_onZoomChange); }

    void OnLateUpdate() override;
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float _autoZoomDuration = 0.3f;
    float _pinchToZoomFactor = 0.01f;
    float _minZoom = 4.0f;
    float _maxZoom = 10.0f;
    Platform::Ref<Platform::Render::Camera> _camera;
    Platform::Ref<Framework::LateUpdateManager> _lateUpdateManager;
    bool _zoomLocked = false;
    bool _unlockZoomNextFrame = false;
    float _zoomFactor = 1.0f;
    float _autoZoomStartingValue = 0.0f;
    float _autoZoomDestinyValue = 0.0f;
    double _autoZoomTime = 0.0;
    bool _isAutoZoom = false;
    Platform::Event<float> _onZoomChange;
};

} // namespace Toolkit
