/*
 * Holds a number within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Pointer input runs the other way: a screen position becomes a fraction of the bar,
 * then a value. Changes by code or pointer meet in SetValue, which clamps, stores, redraws and
 * then notifies. Loading writes the fields directly and stays silent, leaving the first redraw to
 * OnEnable.
 */
#include "platform/ui/Slider.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFields.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

Slider::Slider()
{
    // While this is off, Handles turns down every event, so the bar takes no pointer input.
    SetInteractable(false);
}

float Slider::Clamp(float value) const
{
    if (!std::isfinite(value))
    {
        // NaN would slip through std::clamp, whose comparisons with it are all false, so it
        // becomes the minimum here.
        value = _minValue;
    }
    // The ends may be given in reverse (10 down to 0); std::clamp is undefined when its low bound
    // exceeds its high one.
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    value = std::clamp(value, low, high);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetMinValue(float value)
{
    if (!std::isfinite(value))
    {
        return;
    }
    _minValue = _wholeNumbers ? std::round(value) : value;
    // Pulls the current value into the new range and notifies if it moves: a value of 2 becomes 5
    // when the minimum rises to 5.
    SetValue(_value);
    // SetValue returns early when the value stays, yet its fraction may shift: 5 in 0..10 is 0.5,
    // but in 4..10 it is about 0.17.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value)
{
    if (!std::isfinite(value))
    {
        return;
    }
    _maxValue = _wholeNumbers ? std::round(value) : value;
    SetValue(_value);
    UpdateVisuals();
}

void Slider::SetValue(float value)
{
    const float clamped = Clamp(value);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (clamped == _value)
    {
        return;
    }
    // Stored and shown before anyone is told, so handlers read the new state; code handlers run
    // before template bindings.
    _value = clamped;
    UpdateVisuals();
    _onValueChanged.Raise(_value);
    _onValueChangedBindings.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value)
{
    _value = Clamp(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const
{
    if (_maxValue == _minValue)
    {
        return 0.0f;
    }
    // Works for a reversed range too: 7 between 10 and 0 gives -3 / -10 = 0.3.
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value)
{
    SetValue(_minValue + (_maxValue - _minValue) * value);
}

void Slider::SetWholeNumbers(bool whole)
{
    _wholeNumbers = whole;
    SetValue(_value);
}

void Slider::UpdateVisuals()
{
    const float t = NormalizedValue();
    const bool reverse = _direction == ESliderDirection::RightToLeft || _direction == ESliderDirection::TopToBottom;
    const int axis = _direction == ESliderDirection::LeftToRight || _direction == ESliderDirection::RightToLeft ? 0 : 1;
    // Changes one coordinate of a copy, so the anchors across the bar keep what the layout gave
    // them.
    auto setAxis = [axis](Vector2 v, float value) {
        if (axis == 0)
        {
            v.x = value;
        }
        else
        {
            v.y = value;
        }
        return v;
    };
    if (RectTransform* fill = _fillRect.Get())
    {
        Vector2 min = fill->AnchorMin();
        Vector2 max = fill->AnchorMax();
        if (reverse)
        {
            // At t = 0.3 a reversed fill spans 0.7 to 1, a plain one 0 to 0.3.
            min = setAxis(min, 1.0f - t);
            max = setAxis(max, 1.0f);
        }
        else
        {
            min = setAxis(min, 0.0f);
            max = setAxis(max, t);
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handleRect.Get())
    {
        const float at = reverse ? 1.0f - t : t;
        handle->SetAnchors(setAxis(handle->AnchorMin(), at), setAxis(handle->AnchorMax(), at));
    }
}

bool Slider::Handles(EPointerEvent event) const
{
    if (!Interactable())
    {
        return false;
    }
    return event == EPointerEvent::PointerDown || event == EPointerEvent::Drag || event == EPointerEvent::BeginDrag
        || event == EPointerEvent::InitializePotentialDrag || Selectable::Handles(event);
}

void Slider::SetFromPointer(const PointerEventData& data)
{
    const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
    const Canvas* canvas = NearestCanvas(GetTransform());
    Vector2 point;
    if (rect == nullptr || canvas == nullptr || !canvas->ScreenToRoot(data.position, point))
    {
        return;
    }
    const Rect area = rect->RectInRoot();
    const bool horizontal = _direction == ESliderDirection::LeftToRight || _direction == ESliderDirection::RightToLeft;
    // A bar with no extent reads as 0 instead of dividing by zero. Otherwise, a point at 150 on a
    // bar from 100, 200 wide, gives 0.25, or 0.75 after the mirroring below.
    float t = horizontal ? (area.width > 0.0f ? (point.x - area.x) / area.width : 0.0f)
                         : (area.height > 0.0f ? (point.y - area.y) / area.height : 0.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    if (_direction == ESliderDirection::RightToLeft || _direction == ESliderDirection::TopToBottom)
    {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerEvent(EPointerEvent event, PointerEventData& data)
{
    Selectable::OnPointerEvent(event, data);
    if (!IsUsable())
    {
        return;
    }
    if (event == EPointerEvent::PointerDown || event == EPointerEvent::Drag)
    {
        SetFromPointer(data);
    }
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Deserialize(const FieldReader& fields)
{
    Selectable::Deserialize(fields);
    _onValueChangedBindings.Read(*this, fields, "onValueChanged");
    // Read before the value, because Clamp rounds by this flag.
    fields.Read("wholeNumbers", _wholeNumbers);
    float minValue = _minValue;
    float maxValue = _maxValue;
    fields.Read("minValue", minValue);
    fields.Read("maxValue", maxValue);
    // The ends are taken together or not at all, so a bad one leaves the earlier range whole.
    if (std::isfinite(minValue) && std::isfinite(maxValue))
    {
        _minValue = minValue;
        _maxValue = maxValue;
    }
    else
    {
        fields.Error("fields 'minValue' and 'maxValue' must be finite numbers");
    }
    float value = _value;
    if (fields.Read("value", value))
    {
        // Must follow the range: 8 would be cut to the default maximum of 1 if it were clamped
        // before a "maxValue" of 10 was read.
        _value = Clamp(value);
    }
    int direction = static_cast<int>(_direction);
    if (ReadEnumRange(
            fields, "direction", direction, 0, 3, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}))
    {
        _direction = static_cast<ESliderDirection>(direction);
    }
    _fillRect.Read(fields, "fillRect");
    _handleRect.Read(fields, "handleRect");
}

} // namespace Platform::UI
