#include "platform/ui/Button.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFields.h"

namespace Platform::UI {

void Selectable::SetInteractable(bool interactable)
{
    _interactable = interactable;
    if (!interactable)
    {
        _pressed = false;
    }
    ApplyTint();
}

bool Selectable::IsUsable() const
{
    return IsAlive() && _interactable && IsActiveAndEnabled() && GroupStateOf(GetTransform()).interactable;
}

Graphic* Selectable::TargetGraphic() const
{
    if (Graphic* graphic = _targetGraphic.Get())
    {
        return graphic;
    }
    if (GameObject* object = _targetObject.Get())
    {
        return object->GetComponent<Graphic>();
    }
    return IsAlive() ? GetGameObject().GetComponent<Graphic>() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    _targetGraphic = graphic;
}

bool Selectable::Handles(EPointerEvent event) const
{
    return event == EPointerEvent::PointerDown || event == EPointerEvent::PointerUp;
}

void Selectable::OnPointerEvent(EPointerEvent event, PointerEventData& /*data*/)
{
    if (event == EPointerEvent::PointerDown)
    {
        _pressed = IsUsable();
    }
    else if (event == EPointerEvent::PointerUp)
    {
        _pressed = false;
    }
    ApplyTint();
}

void Selectable::ApplyTint()
{
    if (!_tint)
    {
        return;
    }
    if (Graphic* graphic = TargetGraphic())
    {
        graphic->SetColor(!IsUsable() ? _disabledColor : (_pressed ? _pressedColor : _normalColor));
    }
}

void Selectable::OnEnable()
{
    ApplyTint();
}

void Selectable::OnDisable()
{
    _pressed = false;
}

void Selectable::Deserialize(const FieldReader& fields)
{
    fields.Read("interactable", _interactable);
    _targetObject.Read(fields, "targetGraphic");
    _tint = ReadColor(fields, "normalColor", _normalColor);
    _tint = ReadColor(fields, "pressedColor", _pressedColor) || _tint;
    _tint = ReadColor(fields, "disabledColor", _disabledColor) || _tint;
}

void Button::Press()
{
    if (IsUsable())
    {
        _onClick.Invoke();
    }
}

bool Button::Handles(EPointerEvent event) const
{
    return event == EPointerEvent::PointerClick || Selectable::Handles(event);
}

void Button::OnPointerEvent(EPointerEvent event, PointerEventData& data)
{
    if (event == EPointerEvent::PointerClick)
    {
        if (IsUsable())
        {
            _onClick.Invoke();
        }
        else if (IsAlive() && IsActiveAndEnabled())
        {
            _onDisabledClick.Invoke();
        }
        return;
    }
    Selectable::OnPointerEvent(event, data);
}

void Button::Deserialize(const FieldReader& fields)
{
    Selectable::Deserialize(fields);
    _onClick.Read(*this, fields, "onClick");
    _onDisabledClick.Read(*this, fields, "onDisabledClick");
}

} // namespace Platform::UI
