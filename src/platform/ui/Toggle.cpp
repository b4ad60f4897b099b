/*
 * Flips a flag on a click while usable and shows or hides one object to match. Both setters end in
 * ShowState, and SetIsOn alone notifies, after the new state is stored and shown.
 */
#include "platform/ui/Toggle.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace Platform::UI {

void Toggle::SetIsOn(bool on)
{
    // Also ends the recursion when a handler sets the same state again.
    if (on == _isOn)
    {
        return;
    }
    SetIsOnWithoutNotify(on);
    _onValueChanged.Raise(_isOn);
    _onValueChangedBindings.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    _isOn = on;
    ShowState();
}

void Toggle::ShowState()
{
    if (GameObject* graphic = _graphic.Get())
    {
        graphic->SetActive(_isOn);
    }
}

bool Toggle::Handles(EPointerEvent event) const
{
    return event == EPointerEvent::PointerClick || Selectable::Handles(event);
}

void Toggle::OnPointerEvent(EPointerEvent event, PointerEventData& data)
{
    if (event == EPointerEvent::PointerClick)
    {
        if (IsUsable())
        {
            SetIsOn(!_isOn);
        }
        // Clicks stop here, usable or not; the base class gets the other events.
        return;
    }
    Selectable::OnPointerEvent(event, data);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    // Loading sets the flag without touching the graphic, which catches up here.
    ShowState();
}

void Toggle::Deserialize(const FieldReader& fields)
{
    Selectable::Deserialize(fields);
    fields.Read("isOn", _isOn);
    _graphic.Read(fields, "graphic");
    _onValueChangedBindings.Read(*this, fields, "onValueChanged");
}

} // namespace Platform::UI
