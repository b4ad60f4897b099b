#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"

namespace Platform::UI {

enum class ESliderDirection : int
{
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};

/// A bar that shows a value between a minimum and a maximum by stretching its fill rectangle
/// (and moving its handle); when interactable, a drag on it sets the value. Fields: "minValue",
/// "maxValue", "value", "wholeNumbers", "direction" (0..3), "fillRect", "handleRect" (object
/// names), "interactable" (false by default: most bars only show), "onValueChanged" (template
/// bindings, handed the new value).
class Slider final : public Selectable
{
public:
    Slider();

    float MinValue() const { return _minValue; }

    float MaxValue() const { return _maxValue; }

    void SetMinValue(float value);
    void SetMaxValue(float value);

    float Value() const { return _value; }

    /// Clamped to the range (and rounded with whole numbers); raises `OnValueChanged` when it changes.
    void SetValue(float value);
    /// Without raising `OnValueChanged`.
    void SetValueWithoutNotify(float value);

    /// The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    bool WholeNumbers() const { return _wholeNumbers; }

    void SetWholeNumbers(bool whole);

    RectTransform* FillRect() const { return _fillRect.Get(); }

    Sink<float> OnValueChanged() { return Sink<float>(_onValueChanged); }

    bool Handles(EPointerEvent event) const override;
    void OnPointerEvent(EPointerEvent event, PointerEventData& data) override;
    void Deserialize(const FieldReader& fields) override;

protected:
    void OnEnable() override;

private:
    float Clamp(float value) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    ESliderDirection _direction = ESliderDirection::LeftToRight;
    ComponentRef<RectTransform> _fillRect;
    ComponentRef<RectTransform> _handleRect;
    Event<float> _onValueChanged;
    UiAction _onValueChangedBindings{EUiValue::Number};
};

} // namespace Platform::UI
