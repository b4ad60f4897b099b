/*
 * Drags a camera along y between soft limits, which a drag may stretch past, and rigid limits,
 * which `Move` enforces on every shift. `Init` derives both, joins the late-update list and hooks
 * the zoom and press events, so nothing runs by itself before it. Each late update advances a
 * running auto move, or else the drag, or else the wheel and the glide, and at the end shifts the
 * parallax layers sideways with the device's tilt. A new press can stop a camera in motion through
 * `GuardPress`.
 */
#include "toolkit/cameras/VerticalDraggableCamera.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "toolkit/cameras/ZoomCamera.h"
#include "toolkit/input/BetterInputModule.h"
#include "toolkit/input/PointerInputController.h"

#include <algorithm>
#include <cmath>

namespace Toolkit {

using Platform::Vector3;

namespace {

float FrameTime()
{
    return static_cast<float>(Platform::Engine::Current().GetTime().DeltaTime());
}

} // namespace

// Looks the component up once and remembers a miss as well, so a camera added after the first call
// is not found.
Platform::Render::Camera* VerticalDraggableCamera::Camera()
{
    if (!_cameraLookedUp)
    {
        _camera = GetGameObject().GetComponent<Platform::Render::Camera>();
        _cameraLookedUp = true;
    }
    return _camera.Get();
}

void VerticalDraggableCamera::Start()
{
    if (_initOnStart)
    {
        Init();
    }
}

void VerticalDraggableCamera::OnDestroy()
{
    if (auto* manager = _lateUpdateManager.Get())
    {
        manager->Remove(this);
    }
    // Both handlers capture `this`, so they must not outlive the object.
    _zoomSubscription.Reset();
    _pressGuard.Reset();
}

// Runs after each change of the soft limits. Soft limits 2 and 10 with a length of 3 give rigid
// ones of -1 and 13; soft limits 5 and 3 first become 5 and 5, which also keeps the later
// `std::clamp` calls valid.
void VerticalDraggableCamera::ComputeRigidLimits()
{
    // Content shorter than the view: the view rests at the bottom of it.
    if (_maxSoftLimit < _minSoftLimit)
    {
        _maxSoftLimit = _minSoftLimit;
    }
    _minRigidLimit = _minSoftLimit - _cameraScreenSoftLimitLength;
    _maxRigidLimit = _maxSoftLimit + _cameraScreenSoftLimitLength;
}

void VerticalDraggableCamera::Init()
{
    Platform::Render::Camera* camera = Camera();
    if (camera == nullptr)
    {
        Framework::Log::Error(
            "VerticalDraggableCamera", "{0} has no camera; it cannot be dragged", GetGameObject().Name());
        return;
    }
    _distanceToCenter = camera->OrthographicSize();
    // Half the view's height plus the margin: with size 5, margin 1 and positions 0 and 20, the
    // soft limits are 6 and 14 at a zoom factor of 1.
    const float h = _distanceToCenter + _cameraScreenMoveMargin;
    if (auto* zoom = GetGameObject().GetComponent<ZoomCamera>())
    {
        _minSoftLimit = _minPosition + h / _zoomFactor;
        _maxSoftLimit = _maxPosition - h / _zoomFactor;
        _zoomSubscription = zoom->OnZoomChange().Subscribe([this](float factor) { ZoomOnZoomChange(factor); });
    }
    else
    {
        _minSoftLimit = _minPosition + h;
        _maxSoftLimit = _maxPosition - h;
    }
    ComputeRigidLimits();
    _limitsSet = true;
    // Starting point for `Tilt`, so the layers shift by the change from here and not by the whole
    // tilt.
    _lastAccelerometerPosition = Platform::Engine::Current().GetInput().Acceleration().x;
    if (Framework::LateUpdateManager* manager = Framework::LateUpdateManager::Instance())
    {
        _lateUpdateManager = manager;
        manager->Add(*this);
    }
    if (auto* input = Platform::Engine::Current().FindObjectOfType<BetterInputModule>())
    {
        _pressGuard = input->OnProcess([this](bool& active) { return GuardPress(active); });
    }
}

void VerticalDraggableCamera::Stop()
{
    if (_autoMove.Active())
    {
        // Stopped before the event is raised, so a listener may start another auto move and it
        // will run.
        _autoMove.Stop();
        _onAutoMoveEnd.Raise();
    }
    _drag.StopGlide();
    _isMovingCamera = false;
}

// Turns a press that lands while the camera moves by itself into a stop: the camera halts and
// `active` becomes false. In other cases `active` is handed back as it came.
bool VerticalDraggableCamera::GuardPress(bool& active)
{
    if (!active || !IsMovingByItself() || !Platform::Engine::HasCurrent())
    {
        return active;
    }
    const auto& touches = Platform::Engine::Current().GetInput().Touches();
    const bool pressed = std::any_of(touches.begin(), touches.end(), [](const Platform::Input::Touch& touch) {
        return touch.phase == Platform::Input::ETouchPhase::Began;
    });
    if (!pressed)
    {
        return active;
    }
    // The panels over the screen still take their taps; what moves with the world does not.
    PointerInputController* pointer = PointerInputController::Instance();
    // One new touch over a screen panel is enough to let the press through, and the camera keeps
    // going. Without a pointer controller no touch is exempt.
    for (const Platform::Input::Touch& touch : touches)
    {
        if (touch.phase == Platform::Input::ETouchPhase::Began && pointer != nullptr
            && pointer->IsOverScreenUI(touch.position))
        {
            return active;
        }
    }
    Stop();
    active = false;
    return active;
}

void VerticalDraggableCamera::ZoomOnZoomChange(float zoomFactor)
{
    // With `h` at 6, positions 0 and 20 and a new factor of 2, the soft limits become 4 and 16.
    // The rigid limits must follow before `MoveTo`, because `Move` cuts its step against them.
    const float h = (_distanceToCenter + _cameraScreenMoveMargin) / _zoomFactor;
    _minSoftLimit = _minPosition + h - zoomFactor;
    _maxSoftLimit = _maxPosition - h + zoomFactor;
    ComputeRigidLimits();
    const Vector3 position = Transform().Position();
    MoveTo({position.x, std::clamp(position.y, _minSoftLimit, _maxSoftLimit), position.z});
}

void VerticalDraggableCamera::MoveTo(Vector3 position)
{
    const Vector3 current = Transform().Position();
    Move({position.x - current.x, position.y - current.y, position.z - current.z});
}

void VerticalDraggableCamera::Move(Vector3 delta)
{
    if (delta.x != 0.0f || delta.z != 0.0f)
    {
        Framework::Log::Warn("CameraController", "You are trying to move camera x or z position!!!");
    }
    Vector3 position = Transform().Position();
    float dy = delta.y;
    // Cuts the step to end on the rigid limit: at y 12 with a maximum of 13, a step of 3 becomes
    // 1. The layers below use the shortened `dy`; otherwise they would slide on while the camera
    // stands.
    if (position.y + dy > _maxRigidLimit)
    {
        dy = _maxRigidLimit - position.y;
    }
    else if (position.y + dy < _minRigidLimit)
    {
        dy = _minRigidLimit - position.y;
    }
    _isMovingCamera = true;
    position.y += dy;
    Transform().SetPosition(position);
    for (auto& [layer, multiplier] : _parallaxMovement)
    {
        if (Platform::Transform* transform = layer.Get())
        {
            Vector3 at = transform->Position();
            at.y += dy * multiplier;
            transform->SetPosition(at);
        }
    }
    _onCameraMove.Raise();
}

// The soft limits bound the target. A move already running is replaced without raising
// `_onAutoMoveEnd`.
void VerticalDraggableCamera::AutoMove(Vector3 position, float duration)
{
    _autoMove.Start(
        Transform().Position().y,
        std::clamp(position.y, _minSoftLimit, _maxSoftLimit),
        duration,
        Platform::Engine::Current().GetTime().GameTime());
}

void VerticalDraggableCamera::AutoMove(float yPosition, float duration)
{
    const Vector3 current = Transform().Position();
    AutoMove({current.x, yPosition, current.z}, duration);
}

void VerticalDraggableCamera::LockMovementThisFrame()
{
    _drag.LockThisFrame();
    _isMovingCamera = false;
}

void VerticalDraggableCamera::SetMovementLocked(bool locked)
{
    _drag.SetLocked(locked);
    if (locked)
    {
        _isMovingCamera = false;
    }
}

// Also shuts out the wheel, which checks the same flag; auto moves and a running glide go on.
void VerticalDraggableCamera::SetEnableDrag(bool enable)
{
    _enableDrag = enable;
    if (!enable)
    {
        _drag.StopFollowing();
    }
}

void VerticalDraggableCamera::Translate(bool direction)
{
    const float y = Transform().Position().y;
    if (direction ? y > _maxSoftLimit : y < _minSoftLimit)
    {
        return;
    }
    LockMovementThisFrame();
    Move({0.0f, (direction ? _translationSpeed : -_translationSpeed) * FrameTime(), 0.0f});
}

bool VerticalDraggableCamera::AddToParallax(Platform::Transform& layer, float speedMultiplier)
{
    for (const auto& entry : _parallaxMovement)
    {
        // A layer listed twice would move twice per step, so the first entry and its multiplier
        // stay.
        if (entry.first.Get() == &layer)
        {
            return false;
        }
    }
    _parallaxMovement.emplace_back(&layer, speedMultiplier);
    return true;
}

bool VerticalDraggableCamera::OutOfTheMinLimit() const
{
    return Transform().Position().y < _minSoftLimit;
}

bool VerticalDraggableCamera::OutOfTheRightLimit() const
{
    return Transform().Position().y > _maxSoftLimit;
}

bool VerticalDraggableCamera::OutOfTheLimits() const
{
    return OutOfTheMinLimit() || OutOfTheRightLimit();
}

void VerticalDraggableCamera::OnLateUpdate()
{
    const float frameTime = FrameTime();
    if (_autoMove.Active())
    {
        _drag.StopFollowing();
        bool arrived = false;
        const float y = _autoMove.At(Platform::Engine::Current().GetTime().GameTime(), arrived);
        const Vector3 current = Transform().Position();
        MoveTo({current.x, y, current.z});
        if (arrived)
        {
            _autoMove.Stop();
            _isMovingCamera = false;
            _onAutoMoveEnd.Raise();
        }
    }
    else if (!_drag.Locked() && !(_enableDrag && _drag.Drag(*this, DragTuning(), frameTime)))
    {
        // Reached when no finger drags or dragging is switched off. The wheel goes first, so its
        // push already counts in this frame's glide: within the limits, a speed of 4 with a
        // deceleration of 10 over 0.1 s falls to 3 and moves the camera 0.3.
        Wheel();
        _drag.Glide(*this, DragTuning(), frameTime);
    }
    _drag.EndFrame();
    // Runs even under a lock or during an auto move.
    Tilt();
}

DragAxis::Tuning VerticalDraggableCamera::DragTuning() const
{
    DragAxis::Tuning tuning;
    tuning.maxSpeed = _maxSpeed;
    tuning.acceleration = _acceleration;
    tuning.elasticity = _elasticity;
    tuning.zoomFactor = _zoomFactor;
    tuning.minLimit = _minSoftLimit;
    tuning.maxLimit = _maxSoftLimit;
    tuning.ignoreTouchesOnUi = true;
    tuning.snapBackAtRest = true;
    return tuning;
}

float VerticalDraggableCamera::AxisPosition() const
{
    return Transform().Position().y;
}

void VerticalDraggableCamera::MoveAlong(float delta)
{
    Move({0.0f, delta, 0.0f});
}

void VerticalDraggableCamera::SnapBack(float target)
{
    AutoMove(target, _autoMoveDuration);
}

void VerticalDraggableCamera::Wheel()
{
    if (!_enableDrag || _drag.Following() || !Platform::Engine::HasCurrent())
    {
        return;
    }
    auto& engine = Platform::Engine::Current();
    const float steps = engine.GetInput().WheelDelta();
    // A NaN would pass through the clamp in `Push` and stay in the speed.
    if (steps == 0.0f || !std::isfinite(steps))
    {
        return;
    }
    PointerInputController* input = PointerInputController::Instance();
    if (input != nullptr && input->IsOverScrollableScreenUI(engine.GetInput().PointerPosition()))
    {
        return;
    }
    // A wheel step pushes the glide away from the user (the view goes up); turning the wheel
    // back first stops the glide that runs.
    _drag.Push(steps * _wheelSpeed, _maxSpeed);
}

void VerticalDraggableCamera::Tilt()
{
    if (_accelerometerMultiplier == 0.0f || !Platform::Engine::HasCurrent())
    {
        return;
    }
    const float tilt = Platform::Engine::Current().GetInput().Acceleration().x;
    const float a = std::clamp(tilt, -_accelerometerLimit, _accelerometerLimit);
    // Compares with the last tilt applied, not the last frame's, so slow tilting adds up until it
    // passes the threshold.
    if (std::abs(a - _lastAccelerometerPosition) <= _accelerometerThreshold)
    {
        return;
    }
    // From 0.1, with a limit of 0.5 and a multiplier of 2, a tilt of 0.7 counts as 0.5 and gives a
    // shift of 0.8; a layer with multiplier 0.5 goes 0.4. Shifts are differences, so they cancel
    // out when the tilt returns.
    const float shift = (a - _lastAccelerometerPosition) * _accelerometerMultiplier;
    _lastAccelerometerPosition = a;
    for (auto& [layer, multiplier] : _parallaxMovement)
    {
        if (Platform::Transform* transform = layer.Get())
        {
            Vector3 at = transform->Position();
            at.x += shift * multiplier;
            transform->SetPosition(at);
        }
    }
}

void VerticalDraggableCamera::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_initOnStart", _initOnStart);
    fields.Read("_cameraScreenMoveMargin", _cameraScreenMoveMargin);
    fields.Read("_cameraScreenSoftLimitLength", _cameraScreenSoftLimitLength);
    fields.Read("_minPosition", _minPosition);
    fields.Read("_maxPosition", _maxPosition);
    fields.Read("_maxSpeed", _maxSpeed);
    fields.Read("_translationSpeed", _translationSpeed);
    fields.Read("_acceleration", _acceleration);
    fields.Read("_elasticity", _elasticity);
    fields.Read("_autoMoveDuration", _autoMoveDuration);
    fields.Read("_enableDrag", _enableDrag);
    fields.Read("_accelerometerMultiplier", _accelerometerMultiplier);
    fields.Read("_accelerometerLimit", _accelerometerLimit);
    fields.Read("_accelerometerThreshold", _accelerometerThreshold);
    fields.Read("_wheelSpeed", _wheelSpeed);
    // A negative length would put the rigid limits inside the soft ones, and `Move` would stop the
    // camera before it reached a soft limit.
    if (_maxSpeed < 0.0f || _acceleration < 0.0f || _cameraScreenSoftLimitLength < 0.0f)
    {
        fields.Error("_maxSpeed, _acceleration and _cameraScreenSoftLimitLength cannot be negative");
        _maxSpeed = std::max(_maxSpeed, 0.0f);
        _acceleration = std::max(_acceleration, 0.0f);
        _cameraScreenSoftLimitLength = std::max(_cameraScreenSoftLimitLength, 0.0f);
    }
}

} // namespace Toolkit
