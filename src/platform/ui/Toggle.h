#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiAction.h"

namespace Platform::UI {

/// A switch that a tap turns on or off; the object named "graphic" (a tick, a lit knob) is shown
/// while it is on. Fields: those of `Selectable`, "isOn", "graphic" (an object name),
/// "onValueChanged" (template bindings, handed the new state).
class Toggle final : public Selectable
{
public:
    bool IsOn() const { return _isOn; }

    /// Raises `OnValueChanged` and the template bindings when the state changes.
    void SetIsOn(bool on);
    /// Without raising anything.
    void SetIsOnWithoutNotify(bool on);

    Sink<bool> OnValueChanged() { return Sink<bool>(_onValueChanged); }

    bool Handles(EPointerEvent event) const override;
    void OnPointerEvent(EPointerEvent event, PointerEventData& data) override;
    void Deserialize(const FieldReader& fields) override;

protected:
    void OnEnable() override;

private:
    void ShowState();

    bool _isOn = false;
    ObjectRef _graphic;
    Event<bool> _onValueChanged;
    UiAction _onValueChangedBindings{EUiValue::Bool};
};

} // namespace Platform::UI
