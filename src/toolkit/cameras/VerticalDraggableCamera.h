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

class ZoomCamera;

/// The main camera of a tall scene, dragged along y by a finger anywhere in the world. It follows
/// the finger one to one, can be pulled past its soft limits against a rubber band (never past the
/// rigid ones), glides on after release at a constant deceleration and snaps back to the nearest
/// soft limit when it comes to rest outside. The mouse wheel pushes the same glide wherever the
/// pointer is, except over a list of the screen that scrolls itself. It carries
/// registered parallax layers along and shifts them sideways with the device tilt. A press that
/// comes while it moves (a glide, an auto move) stops it, and a floor's button under that press
/// does not take it: the world's buttons take taps only while the camera rests. Screens lock it
/// with `SetMovementLocked` while they are open. Fields: "_initOnStart", "_cameraScreenMoveMargin",
/// "_cameraScreenSoftLimitLength", "_minPosition" (-5), "_maxPosition" (5), "_maxSpeed" (15),
/// "_translationSpeed" (10), "_acceleration" (10), "_elasticity" (0.3), "_autoMoveDuration"
/// (0.02), "_enableDrag" (true), "_accelerometerMultiplier" (0, tilt off), "_accelerometerLimit"
/// (0.3), "_accelerometerThreshold" (0.1), "_wheelSpeed" (8 units/s per wheel step). Driven from
/// the late-update list once `Init` ran. Main thread only.
class VerticalDraggableCamera final : public WorldBehaviour, public Framework::ILateUpdatable, private DragAxis::IHost
{
public:
    /// Computes the limits from the camera's size and joins the late-update list. Set
    /// `MinPosition` and `MaxPosition` first.
    void Init();

    /// Moves by (position - current position); only y moves.
    void MoveTo(Platform::Vector3 position);
    /// Eases to `position` (y clamped into the soft limits) over `duration` seconds.
    void AutoMove(Platform::Vector3 position, float duration);
    void AutoMove(float yPosition, float duration);
    /// Stops dragging until the end of the next late update; a lock set through
    /// `SetMovementLocked` stays in place.
    void LockMovementThisFrame();
    /// One frame of movement at the translation speed, up when `direction` is true.
    void Translate(bool direction);
    /// Registers a layer that moves with the camera by `speedMultiplier` of its movement; a
    /// transform already registered is refused (false).
    bool AddToParallax(Platform::Transform& layer, float speedMultiplier);

    /// y below the lower soft limit.
    bool OutOfTheMinLimit() const;
    /// y above the upper soft limit.
    bool OutOfTheRightLimit() const;
    bool OutOfTheLimits() const;

    float MinPosition() const { return _minPosition; }

    /// Takes effect at the next `Init`.
    void SetMinPosition(float value) { _minPosition = value; }

    float MaxPosition() const { return _maxPosition; }

    void SetMaxPosition(float value) { _maxPosition = value; }

    bool MovementLocked() const { return _drag.Locked(); }

    /// Locking also stops following the finger and brings the camera to rest.
    void SetMovementLocked(bool locked);

    bool EnableDrag() const { return _enableDrag; }

    void SetEnableDrag(bool enable);

    bool IsMovingCamera() const { return _isMovingCamera; }

    bool IsAutoMoving() const { return _autoMove.Active(); }

    /// Gliding or moving by itself: a press now stops it rather than tapping the world.
    bool IsMovingByItself() const { return _autoMove.Active() || _drag.Speed() != 0.0f; }

    /// Stops a glide or an auto move where the camera is.
    void Stop();

    /// The camera component on the same object (looked up once).
    Platform::Render::Camera* Camera();

    /// Whether `Init` has computed the limits (before, the camera has no range yet).
    bool LimitsSet() const { return _limitsSet; }

    float MinSoftLimit() const { return _minSoftLimit; }

    float MaxSoftLimit() const { return _maxSoftLimit; }

    float MinRigidLimit() const { return _minRigidLimit; }

    float MaxRigidLimit() const { return _maxRigidLimit; }

    /// Current speed along y, units per second.
    float Speed() const { return _drag.Speed(); }

    /// Raised when an auto move reaches its target.
    Platform::Sink<> OnAutoMoveEnd() { return Platform::Sink<>(_onAutoMoveEnd); }

    /// Raised after every move.
    Platform::Sink<> OnCameraMove() { return Platform::Sink<>(_onCameraMove); }

    void OnLateUpdate() override;
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Move(Platform::Vector3 delta);
    void ZoomOnZoomChange(float zoomFactor);
    void ComputeRigidLimits();

    DragAxis::Tuning DragTuning() const;
    float AxisPosition() const override;
    void MoveAlong(float delta) override;
    void SnapBack(float target) override;

    void EndMove() override { _isMovingCamera = false; }

    void Wheel();
    void Tilt();
    /// The interface's input pass: a press on the world while the camera moves stops it there.
    bool GuardPress(bool& active);

    bool _initOnStart = false;
    float _cameraScreenMoveMargin = 0.0f;
    float _cameraScreenSoftLimitLength = 0.0f;
    float _minPosition = -5.0f;
    float _maxPosition = 5.0f;
    float _maxSpeed = 15.0f;
    float _translationSpeed = 10.0f;
    float _acceleration = 10.0f;
    float _elasticity = 0.3f;
    float _autoMoveDuration = 0.02f;
    bool _enableDrag = true;
    float _accelerometerMultiplier = 0.0f;
    float _accelerometerLimit = 0.3f;
    float _accelerometerThreshold = 0.1f;
    float _wheelSpeed = 8.0f;
    Platform::Ref<Platform::Render::Camera> _camera;
    bool _cameraLookedUp = false;
    Platform::Ref<Framework::LateUpdateManager> _lateUpdateManager;
    float _distanceToCenter = 0.0f;
    bool _limitsSet = false;
    float _minSoftLimit = 0.0f;
    float _maxSoftLimit = 0.0f;
    float _minRigidLimit = 0.0f;
    float _maxRigidLimit = 0.0f;
    float _zoomFactor = 1.0f;
    DragAxis _drag{1};
    AxisAutoMove _autoMove;
    bool _isMovingCamera = false;
    float _lastAccelerometerPosition = 0.0f;
    std::vector<std::pair<Platform::Ref<Platform::Transform>, float>> _parallaxMovement;
    Platform::Subscription _zoomSubscription;
    Platform::Subscription _pressGuard;
    Platform::Event<> _onAutoMoveEnd;
    Platform::Event<> _onCameraMove;
};

} // namespace Toolkit
