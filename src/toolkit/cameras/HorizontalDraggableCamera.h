#pragma once

#include "framework/update/UpdateManager.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Transform.h"
#include "toolkit/behaviours/Behaviours.h"
#include "toolkit/cameras/DragAxis.h"

#include <utility>
#include <vector>

namespace Platform::Render {
class Camera;
}

namespace Toolkit {

/// A camera dragged along x by a finger anywhere in the world: it follows the finger, can be
/// pulled past its limits against a rubber band, glides on after release and returns inside its
/// limits when it comes to rest outside. Moves of 0.05 units or less are ignored, so a finger
/// held still does not shake the view. Fields: "_cameraScreenMoveMargin" (4), "_minPosition"
/// (-5), "_maxPosition" (5), "_maxSpeed" (15), "_translationSpeed" (10), "_acceleration" (10),
/// "_elasticity" (0.3), "_autoMoveDuration" (0.02). Joins the late-update list when it wakes.
/// Main thread only.
class HorizontalDraggableCamera final : public WorldBehaviour, public Framework::ILateUpdatable, private DragAxis::IHost
{
public:
    /// Computes the limits from the camera's view and joins the late-update list (done when the
    /// component wakes; call again after changing the positions).
    void Initialize();

    void MoveTo(Platform::Vector3 position);
    /// Eases to `position` (x clamped into the limits) over the auto-move duration.
    void AutoMove(Platform::Vector3 position);
    void AutoMove(float xPosition);
    void LockMovementThisFrame();
    /// One frame of movement at the translation speed, right when `direction` is true.
    void Translate(bool direction);

    bool OutOfTheMinLimit() const;
    bool OutOfTheRightLimit() const;
    bool OutOfTheLimits() const;

    float MinPosition() const { return _minPosition; }

    void SetMinPosition(float value) { _minPosition = value; }

    float MaxPosition() const { return _maxPosition; }

    void SetMaxPosition(float value) { _maxPosition = value; }

    float MinLimit() const { return _minLimit; }

    float MaxLimit() const { return _maxLimit; }

    bool MovementLocked() const { return _drag.Locked(); }

    void SetMovementLocked(bool locked);

    bool IsMovingCamera() const { return _isMovingCamera; }

    bool IsAutoMoving() const { return _autoMove.Active(); }

    void OnLateUpdate() override;
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Move(Platform::Vector3 delta);
    void ZoomOnZoomChange(float zoomFactor);
    void SetLimits(float minLimit, float maxLimit);
    DragAxis::Tuning DragTuning() const;
    float AxisPosition() const override;
    void MoveAlong(float delta) override;
    void SnapBack(float target) override;

    void EndMove() override { _isMovingCamera = false; }

    float HalfViewWidth() const;

    float _cameraScreenMoveMargin = 4.0f;
    float _minPosition = -5.0f;
    float _maxPosition = 5.0f;
    float _maxSpeed = 15.0f;
    float _translationSpeed = 10.0f;
    float _acceleration = 10.0f;
    float _elasticity = 0.3f;
    float _autoMoveDuration = 0.02f;
    Platform::Ref<Platform::Render::Camera> _camera;
    Platform::Ref<Framework::LateUpdateManager> _lateUpdateManager;
    float _distanceToCenter = 0.0f;
    float _minLimit = 0.0f;
    float _maxLimit = 0.0f;
    float _zoomFactor = 1.0f;
    DragAxis _drag{0};
    AxisAutoMove _autoMove;
    bool _isMovingCamera = false;
    std::vector<std::pair<Platform::Ref<Platform::Transform>, float>> _parallaxMovement;
    Platform::Subscription _zoomSubscription;
};

} // namespace Toolkit
