#include "toolkit/cameras/DragAxis.h"

#include "platform/scene/Transform.h"
#include "toolkit/easing/EasingCurves.h"
#include "toolkit/input/PointerInputController.h"

#include <algorithm>
#include <cmath>

namespace Toolkit {

namespace {

float SignOf(float value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}

/// Finger speed over one frame; a frame that took no time (the game paused) gives none rather
/// than an endless one.
float SpeedOver(float distance, float frameTime)
{
    return frameTime > 0.0f ? distance / frameTime : 0.0f;
}

} // namespace

bool DragAxis::Drag(IHost& host, const Tuning& tuning, float frameTime)
{
    PointerInputController* input = PointerInputController::Instance();
    if (input == nullptr)
    {
        return false;
    }
    if (input->IsPinching())
    {
        StopFollowing();
        return true;
    }
    // A finger taken away without a release (the window lost the focus) ends the drag too: a drag
    // left following nothing would keep the wheel and the glide away for good.
    if (!input->Touched())
    {
        StopFollowing();
        return false;
    }
    // A touch that starts on the interface does not drag; one that started on the world drags on
    // over the interface and may be released there.
    Platform::Vector3 world;
    if ((!_following && tuning.ignoreTouchesOnUi && input->IsTouchingUI()) || !input->GetTouchWorldPosition(world))
    {
        return false;
    }
    const float touch = _axis == 0 ? world.x : world.y;
    if (!_following)
    {
        if (!input->TouchedUp())
        {
            _lastTouch = touch;
            _following = true;
        }
        return true;
    }
    const float position = host.AxisPosition();
    if (input->TouchedUp())
    {
        _speedSign = SignOf(_speed);
        if (std::abs(_speed) > tuning.maxSpeed)
        {
            _speed = tuning.maxSpeed * _speedSign;
        }
        if (_speed != 0.0f)
        {
            host.MoveAlong(_speed * frameTime);
        }
        else if (OutOfLimits(position, tuning))
        {
            host.SnapBack(std::clamp(position, tuning.minLimit, std::max(tuning.minLimit, tuning.maxLimit)));
        }
        StopFollowing();
        host.EndMove();
        return true;
    }
    // The grab point stays under the finger: the camera moves by what the finger moved.
    const float d = _lastTouch - touch;
    if ((position > tuning.maxLimit && d > 0.0f)
        || (position <= tuning.maxLimit && position < tuning.minLimit && d < 0.0f))
    {
        const float band = d * tuning.elasticity * tuning.zoomFactor;
        _lastTouch += band - d;
        _speed = SpeedOver(band, frameTime);
        host.MoveAlong(band);
    }
    else
    {
        _speed = SpeedOver(d, frameTime);
        host.MoveAlong(d);
    }
    return true;
}

void DragAxis::Glide(IHost& host, const Tuning& tuning, float frameTime)
{
    if (_speed == 0.0f)
    {
        const float position = host.AxisPosition();
        if (tuning.snapBackAtRest && !_following && OutOfLimits(position, tuning))
        {
            host.SnapBack(position < tuning.minLimit ? tuning.minLimit : tuning.maxLimit);
        }
        return;
    }
    _speed -= _speedSign * tuning.acceleration * frameTime;
    if (SignOf(_speed) == _speedSign)
    {
        if (OutOfLimits(host.AxisPosition(), tuning))
        {
            _speed *= tuning.elasticity / tuning.zoomFactor;
        }
        host.MoveAlong(_speed * frameTime);
        return;
    }
    _speed = 0.0f;
    const float position = host.AxisPosition();
    if (position < tuning.minLimit)
    {
        host.SnapBack(tuning.minLimit);
    }
    else if (position > tuning.maxLimit)
    {
        host.SnapBack(tuning.maxLimit);
    }
    else
    {
        host.EndMove();
    }
}

void DragAxis::Push(float impulse, float maxSpeed)
{
    if (_speed != 0.0f && SignOf(_speed) != SignOf(impulse))
    {
        _speed = 0.0f;
    }
    _speed = std::clamp(_speed + impulse, -maxSpeed, maxSpeed);
    _speedSign = SignOf(_speed);
}

float AxisAutoMove::At(double now, bool& arrived) const
{
    const double elapsed = now - _startedAt;
    arrived = elapsed > _duration || _duration <= 0.0f;
    if (arrived)
    {
        return _to;
    }
    return static_cast<float>(
        EasingCurves::Evaluate(EasingCurves::Curve::QuadEaseOut, elapsed, _from, _to - _from, _duration));
}

} // namespace Toolkit
