/*
 * Moves a content rectangle within a viewport by changing its anchored position, from drags, wheel
 * steps and a tick each frame. Pointer events feed DragBy, which works from the position at the
 * start of the drag; LateUpdate runs Tick, which measures speed during a drag and applies the
 * spring or inertia after it. Offset is the shared measure of a gap at an edge. Every move ends in
 * SetContentPosition, which holds locked axes still and reports changes.
 */
#include "platform/ui/ScrollView.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFields.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

namespace {
/// How far a pull past the edge moves the content: less and less the farther it goes.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f)
    {
        return 0.0f;
    }
    // The result approaches the view's size but never reaches it: in a view of 100, a pull of 100
    // gives 100 * (1 - 1 / 1.55), about 35.5, and a pull of 200 about 52.4.
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize
        * (overStretching < 0.0f ? -1.0f : 1.0f);
}

/// A critically damped spring from `current` to `target` taking about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    // An elasticity of 0 is allowed in the fields; this floor keeps the division below finite.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A cheap approximation of e^-x that stays between 0 and 1 for long frames too, so the spring
    // cannot blow up.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target))
    {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

float& Axis(Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

float AxisOf(const Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
} // namespace

ScrollView::ScrollView()
{
    WantUpdates(kUpdateLate);
}

// Falls back to the object's own rectangle; null when the component is not alive or its transform
// is not a RectTransform, so callers must check.
RectTransform* ScrollView::Viewport() const
{
    if (RectTransform* viewport = _viewport.Get())
    {
        return viewport;
    }
    return IsAlive() ? dynamic_cast<RectTransform*>(&GetTransform()) : nullptr;
}

Rect ScrollView::ContentInViewport() const
{
    // Both in the root's space; the content's rectangle is widened to the view where it is
    // smaller, so that a short list rests at its pivot's side.
    const RectTransform* content = _content.Get();
    const RectTransform* viewport = Viewport();
    if (content == nullptr || viewport == nullptr)
    {
        return {};
    }
    Rect bounds = content->RectInRoot();
    const Rect view = viewport->RectInRoot();
    const Vector2 pivot = content->Pivot();
    if (bounds.width < view.width)
    {
        bounds.x -= (view.width - bounds.width) * pivot.x;
        bounds.width = view.width;
    }
    if (bounds.height < view.height)
    {
        // The added height is split by the pivot: content 200 high in a view of 500 with pivot y 1
        // gets its bottom lowered by 300 while its top stays put.
        bounds.y -= (view.height - bounds.height) * pivot.y;
        bounds.height = view.height;
    }
    return bounds;
}

// Returns the correction that, added to a move of `delta`, closes the gap it would open. With a
// view from 0 to 100 and content from 0 to 300, a move of 20 gives -20 and a move of -210 gives
// 10. Locked axes and unrestricted movement give 0.
Vector2 ScrollView::Offset(Vector2 delta) const
{
    Vector2 offset;
    const RectTransform* viewport = Viewport();
    if (_content.Get() == nullptr || viewport == nullptr || _movementType == EMovementType::Unrestricted)
    {
        return offset;
    }
    const Rect bounds = ContentInViewport();
    const Rect view = viewport->RectInRoot();
    for (int axis = 0; axis < 2; axis++)
    {
        if ((axis == 0 && !_horizontal) || (axis == 1 && !_vertical))
        {
            continue;
        }
        const float min = (axis == 0 ? bounds.x : bounds.y) + AxisOf(delta, axis);
        const float max = (axis == 0 ? bounds.XMax() : bounds.YMax()) + AxisOf(delta, axis);
        const float viewMin = axis == 0 ? view.x : view.y;
        const float viewMax = axis == 0 ? view.XMax() : view.YMax();
        // The widened bounds are at least as large as the view, so a gap can open at one end of an
        // axis but not at both.
        if (min > viewMin)
        {
            Axis(offset, axis) = viewMin - min;
        }
        else if (max < viewMax)
        {
            Axis(offset, axis) = viewMax - max;
        }
    }
    return offset;
}

void ScrollView::SetContentPosition(Vector2 position)
{
    RectTransform* content = _content.Get();
    if (content == nullptr)
    {
        return;
    }
    Vector2 current = content->AnchoredPosition();
    if (!_horizontal)
    {
        position.x = current.x;
    }
    if (!_vertical)
    {
        position.y = current.y;
    }
    // Tick may call this every frame; listeners hear of it only when the position really changes.
    if (position == current)
    {
        return;
    }
    content->SetAnchoredPosition(position);
    Notify();
}

void ScrollView::Notify()
{
    _onValueChanged.Raise(NormalizedPosition());
    // The position is computed again, so the bindings see any move made by a listener of the event
    // above.
    _onValueChangedBindings.Invoke(NormalizedPosition());
}

Vector2 ScrollView::NormalizedPosition() const
{
    Vector2 out;
    const RectTransform* viewport = Viewport();
    if (_content.Get() == nullptr || viewport == nullptr)
    {
        return out;
    }
    // The true rectangle is used here, not the widened one, and the result is not clamped: during
    // an elastic pull it can fall below 0 or rise above 1.
    const Rect bounds = _content->RectInRoot();
    const Rect view = viewport->RectInRoot();
    if (bounds.width > view.width)
    {
        out.x = (view.x - bounds.x) / (bounds.width - view.width);
    }
    if (bounds.height > view.height)
    {
        out.y = (view.y - bounds.y) / (bounds.height - view.height);
    }
    return out;
}

void ScrollView::SetNormalizedPosition(Vector2 position)
{
    RectTransform* content = _content.Get();
    const RectTransform* viewport = Viewport();
    if (content == nullptr || viewport == nullptr)
    {
        return;
    }
    const Rect bounds = content->RectInRoot();
    const Rect view = viewport->RectInRoot();
    Vector2 anchored = content->AnchoredPosition();
    Vector2 scale{1.0f, 1.0f};
    if (const auto* parent = dynamic_cast<const RectTransform*>(content->Parent()))
    {
        scale = parent->ScaleInRoot();
    }
    if (_horizontal && bounds.width > view.width && std::isfinite(position.x) && scale.x != 0.0f)
    {
        // The inverse of NormalizedPosition: with a view of 100 starting at 0 and content of 300,
        // 0.25 puts the content's left edge at -50.
        const float wantedMin = view.x - std::clamp(position.x, 0.0f, 1.0f) * (bounds.width - view.width);
        // The distance is in root units, while the anchored position is in the parent's units,
        // hence the division by its scale.
        anchored.x += (wantedMin - bounds.x) / scale.x;
    }
    if (_vertical && bounds.height > view.height && std::isfinite(position.y) && scale.y != 0.0f)
    {
        const float wantedMin = view.y - std::clamp(position.y, 0.0f, 1.0f) * (bounds.height - view.height);
        anchored.y += (wantedMin - bounds.y) / scale.y;
    }
    // Leftover inertia would carry the content away from the position just set.
    _velocity = {};
    SetContentPosition(anchored);
}

void ScrollView::SetHorizontalNormalizedPosition(float value)
{
    // The other axis is passed its current value, which is clamped on the way: if it can scroll
    // and is pulled past an edge, it returns to that edge. Speed is cleared on both axes.
    SetNormalizedPosition({value, NormalizedPosition().y});
}

void ScrollView::SetVerticalNormalizedPosition(float value)
{
    SetNormalizedPosition({NormalizedPosition().x, value});
}

void ScrollView::DragBy(Vector2 delta)
{
    RectTransform* content = _content.Get();
    const RectTransform* viewport = Viewport();
    if (content == nullptr || viewport == nullptr)
    {
        return;
    }
    // The first call of a drag records the start that later deltas add up from; `_dragging` must
    // be false for a new start to be taken.
    if (!_dragging)
    {
        _dragging = true;
        _contentStart = content->AnchoredPosition();
        _dragAccum = {};
        _velocity = {};
    }
    _dragAccum = {_dragAccum.x + delta.x, _dragAccum.y + delta.y};
    // Built from the start and the whole drag, not from the current position, which already
    // contains the edge correction; otherwise the resistance would be applied again with each
    // event and pulling back would not retrace the path.
    Vector2 position{_contentStart.x + _dragAccum.x, _contentStart.y + _dragAccum.y};
    const Vector2 current = content->AnchoredPosition();
    const Vector2 offset = Offset({position.x - current.x, position.y - current.y});
    const Rect view = viewport->RectInRoot();
    for (int axis = 0; axis < 2; axis++)
    {
        const float o = AxisOf(offset, axis);
        if (o == 0.0f)
        {
            continue;
        }
        if (_movementType == EMovementType::Clamped)
        {
            // The accumulated drag keeps the part cut off here, so the finger must come back over
            // that distance before the content moves again.
            Axis(position, axis) += o;
        }
        else if (_movementType == EMovementType::Elastic)
        {
            // Past the edge the content follows the finger less and less.
            Axis(position, axis) += o;
            // The line above puts the content on its edge, and this lets it out again by the
            // reduced amount: 100 past the left edge of a view 100 wide, `o` is -100 and the
            // content ends about 35.5 past the edge.
            Axis(position, axis) -= RubberDelta(o, axis == 0 ? view.width : view.height);
        }
    }
    SetContentPosition(position);
}

void ScrollView::Tick(float dt)
{
    RectTransform* content = _content.Get();
    // A zero `dt` would divide by zero in the speed measurement below.
    if (content == nullptr || dt <= 0.0f)
    {
        return;
    }
    const Vector2 current = content->AnchoredPosition();
    if (_dragging)
    {
        if (_inertia)
        {
            const Vector2 newVelocity{
                (current.x - _prevContentPosition.x) / dt, (current.y - _prevContentPosition.y) / dt};
            // Speed is blended in rather than replaced, about a sixth per tick at 60 frames a
            // second, so one jerky frame does not decide the throw, and holding still before
            // release lets the speed fade.
            const float t = std::min(1.0f, dt * 10.0f);
            _velocity = {
                _velocity.x + (newVelocity.x - _velocity.x) * t, _velocity.y + (newVelocity.y - _velocity.y) * t};
        }
        _prevContentPosition = current;
        return;
    }
    const Vector2 offset = Offset({});
    // At rest nothing is written.
    if (offset == Vector2{} && _velocity == Vector2{})
    {
        _prevContentPosition = current;
        return;
    }
    Vector2 position = current;
    for (int axis = 0; axis < 2; axis++)
    {
        // A reference into `_velocity`: the spring and the slowdown below store their new speed
        // through it.
        float& speed = Axis(_velocity, axis);
        const float o = AxisOf(offset, axis);
        // While an edge shows a gap the spring takes this axis over from inertia, starting with
        // the speed the content already has.
        if (_movementType == EMovementType::Elastic && o != 0.0f)
        {
            const float from = AxisOf(position, axis);
            Axis(position, axis) = SmoothDamp(from, from + o, speed, _elasticity, dt);
            if (std::fabs(speed) < 1.0f)
            {
                speed = 0.0f;
            }
        }
        else if (_inertia)
        {
            // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000 is
            // 135 after one second, whether in one tick or sixty.
            speed *= std::pow(_decelerationRate, dt);
            // Decay alone would only creep towards zero; the cut lets Tick reach its resting
            // state.
            if (std::fabs(speed) < 1.0f)
            {
                speed = 0.0f;
            }
            Axis(position, axis) += speed * dt;
        }
        else
        {
            speed = 0.0f;
        }
    }
    if (_movementType == EMovementType::Clamped)
    {
        // Only the axis that hit its edge loses its speed; the other goes on coasting. Elastic
        // content is let past the edge instead and springs back on later ticks.
        const Vector2 clamp = Offset({position.x - current.x, position.y - current.y});
        position = {position.x + clamp.x, position.y + clamp.y};
        if (clamp.x != 0.0f)
        {
            _velocity.x = 0.0f;
        }
        if (clamp.y != 0.0f)
        {
            _velocity.y = 0.0f;
        }
    }
    SetContentPosition(position);
    // Read back, because a locked axis or a listener may have left the content somewhere other
    // than `position`.
    _prevContentPosition = content->AnchoredPosition();
}

void ScrollView::LateUpdate()
{
    Tick(static_cast<float>(Host().GetTime().UnscaledDeltaTime()));
}

bool ScrollView::Handles(EPointerEvent event) const
{
    return event == EPointerEvent::InitializePotentialDrag || event == EPointerEvent::BeginDrag
        || event == EPointerEvent::Drag || event == EPointerEvent::EndDrag || event == EPointerEvent::Scroll;
}

void ScrollView::OnPointerEvent(EPointerEvent event, PointerEventData& data)
{
    const Canvas* canvas = NearestCanvas(GetTransform());
    Vector2 point;
    const bool mapped = canvas != nullptr && canvas->ScreenToRoot(data.position, point);
    switch (event)
    {
        case EPointerEvent::InitializePotentialDrag:
            // A press stops coasting content even if no drag follows.
            _velocity = {};
            break;
        case EPointerEvent::BeginDrag:
            // From where the finger went down, so that the content stays under the finger.
            if (canvas != nullptr && canvas->ScreenToRoot(data.pressPosition, point))
            {
                _lastPosition = point;
            }
            // Clearing the flag makes the empty DragBy record a new start, even if the previous
            // drag never got its end event.
            _dragging = false;
            DragBy({});
            // Without this the first speed sample would include movement from before the drag.
            _prevContentPosition = _content ? _content->AnchoredPosition() : Vector2{};
            break;
        case EPointerEvent::Drag:
            if (mapped)
            {
                const Vector2 delta{point.x - _lastPosition.x, point.y - _lastPosition.y};
                _lastPosition = point;
                Vector2 scale{1.0f, 1.0f};
                if (_content && dynamic_cast<const RectTransform*>(_content->Parent()) != nullptr)
                {
                    scale = dynamic_cast<const RectTransform*>(_content->Parent())->ScaleInRoot();
                }
                // Root units become the parent's units: a finger moving 30 under a scale of 2
                // moves the content by 15. An axis scaled to 0 does not move.
                DragBy({scale.x != 0.0f ? delta.x / scale.x : 0.0f, scale.y != 0.0f ? delta.y / scale.y : 0.0f});
            }
            break;
        case EPointerEvent::EndDrag:
            // `_velocity` is kept, so the next Tick carries on with the measured speed.
            _dragging = false;
            break;
        case EPointerEvent::Scroll:
        {
            RectTransform* content = _content.Get();
            if (content == nullptr)
            {
                break;
            }
            // Wheel up shows what lies above: the content goes down.
            Vector2 delta{0.0f, -data.scrollDelta * _scrollSensitivity};
            if (_horizontal && !_vertical)
            {
                // With sideways scrolling only, the wheel drives x: one step up at sensitivity 40
                // moves the content 40 to the right.
                delta = {-delta.y, 0.0f};
            }
            Vector2 position = content->AnchoredPosition();
            position = {position.x + delta.x, position.y + delta.y};
            if (_movementType == EMovementType::Clamped)
            {
                // Only clamped content is stopped here; elastic content may pass its edge and is
                // drawn back by Tick.
                const Vector2 clamp = Offset(delta);
                position = {position.x + clamp.x, position.y + clamp.y};
            }
            SetContentPosition(position);
            break;
        }
        default:
            break;
    }
}

void ScrollView::Deserialize(const FieldReader& fields)
{
    _content.Read(fields, "content");
    _viewport.Read(fields, "viewport");
    fields.Read("horizontal", _horizontal);
    fields.Read("vertical", _vertical);
    int movement = static_cast<int>(_movementType);
    // The names follow the enum's numbers, not its order of declaration, and the present type is
    // the starting value.
    if (ReadEnumRange(fields, "movementType", movement, 0, 2, {"Unrestricted", "Elastic", "Clamped"}))
    {
        _movementType = static_cast<EMovementType>(movement);
    }
    ReadClamped(fields, "elasticity", _elasticity, 0.0f, 10.0f);
    fields.Read("inertia", _inertia);
    // At 0 inertia ends on its first tick; at 1 the content does not slow down until an edge stops
    // it.
    ReadClamped(fields, "decelerationRate", _decelerationRate, 0.0f, 1.0f);
    ReadClamped(fields, "scrollSensitivity", _scrollSensitivity, 0.0f, 10000.0f);
    _onValueChangedBindings.Read(*this, fields, "onValueChanged");
}

} // namespace Platform::UI
