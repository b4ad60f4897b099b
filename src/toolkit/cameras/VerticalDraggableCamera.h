#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace Platform::Render {
class Camera;
}

namespace Toolkit {

/// The tower camera: a camera that the player drags up and down (one finger or the mouse) or
/// moves with the wheel, kept between its limits. The soft limits keep the whole view inside
/// [`MinPosition`, `MaxPosition`]; a drag may pull past them by `_overscroll` and springs back
/// when released. Fields: "_minPosition", "_maxPosition" (world heights the view may show),
/// "_overscroll" (0.4), "_wheelStep" (world units per wheel step, 0.6), "_springSeconds" (0.2).
/// Needs a `Platform::Render::Camera` on its object. Main thread only.
class VerticalDraggableCamera final : public Platform::Component
{
public:
    VerticalDraggableCamera();

    /// The camera component of this object (looked up once and kept); null without one.
    Platform::Render::Camera* Camera();

    float MinPosition() const { return _minPosition; }

    float MaxPosition() const { return _maxPosition; }

    void SetMinPosition(float value) { _minPosition = value; }

    void SetMaxPosition(float value) { _maxPosition = value; }

    /// Lowest and highest camera heights, from the limits and the camera's visible height.
    float SoftMin() const { return _softMin; }

    float SoftMax() const { return _softMax; }

    /// Computes the soft and rigid limits from the camera's size and the limits.
    void Init();

    bool MovementLocked() const { return _movementLocked; }

    /// While locked the player cannot move the camera; locking stops a drag in progress.
    void SetMovementLocked(bool locked);

    /// Whether a drag of the camera is in progress.
    bool IsDragging() const { return _dragging; }

    /// Moves the camera there at once (y is not clamped), cancelling an automatic move.
    void MoveTo(float x, float y, float z);
    /// An eased move to the position over `duration`, y clamped to the soft limits first;
    /// `OnAutoMoveEnd` is raised when it arrives. A drag cancels it (no event then).
    void AutoMove(float x, float y, float z, float duration);

    bool IsAutoMoving() const { return _autoMove.IsActive(); }

    Platform::Sink<> OnAutoMoveEnd() { return Platform::Sink<>(_onAutoMoveEnd); }

    /// Registers a transform that follows the camera's vertical movement times `multiplier`.
    void AddToParallax(Platform::Transform& transform, float multiplier);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void LateUpdate() override;

private:
    struct ParallaxLayer
    {
        Platform::Ref<Platform::Transform> transform;
        float multiplier = 0.0f;
    };

    void SetHeight(float y);
    void SpringBack();

    Platform::Ref<Platform::Render::Camera> _camera;
    float _minPosition = 0.0f;
    float _maxPosition = 10.0f;
    float _overscroll = 0.4f;
    float _wheelStep = 0.6f;
    float _springSeconds = 0.2f;
    float _softMin = 0.0f;
    float _softMax = 0.0f;
    bool _initialized = false;
    bool _movementLocked = false;
    bool _dragging = false;
    bool _pressed = false;
    float _pressY = 0.0f;
    float _travelled = 0.0f;
    float _lastHeight = 0.0f;
    Platform::Tween::Tween _autoMove;
    Platform::Tween::Tween _spring;
    std::vector<ParallaxLayer> _parallax;
    Platform::Event<> _onAutoMoveEnd;
};

} // namespace Toolkit
