#pragma once

#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiAction.h"

namespace Platform::UI {

class Graphic;

/// Base of controls that can be switched off: "interactable", and the colour tint of the
/// target graphic ("targetGraphic": an object name; "normalColor", "pressedColor",
/// "disabledColor"). A control is usable when it is interactable, active and enabled, and no
/// canvas group above it says otherwise.
class Selectable : public Component, public IPointerHandler
{
public:
    bool Interactable() const { return _interactable; }

    void SetInteractable(bool interactable);

    /// Interactable here and in every canvas group above, and active and enabled.
    bool IsUsable() const;

    bool IsPressed() const { return _pressed; }

    Graphic* TargetGraphic() const;

    void SetTargetGraphic(Graphic* graphic);

    bool Handles(EPointerEvent event) const override;
    void OnPointerEvent(EPointerEvent event, PointerEventData& data) override;
    void Deserialize(const FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void ApplyTint();

private:
    bool _interactable = true;
    bool _pressed = false;
    Ref<Graphic> _targetGraphic;
    ObjectRef _targetObject;
    bool _tint = false;
    Render::Color _normalColor = Render::Color::White();
    Render::Color _pressedColor = Render::Color::FromBytes(200, 200, 200);
    Render::Color _disabledColor = Render::Color::FromBytes(200, 200, 200, 128);
};

/// A control that fires `OnClick` when a press is released over it without a drag taking the
/// pointer, and `OnDisabledClick` for the same press while it is switched off (a price out of
/// reach still answers the tap). Fields: those of `Selectable`, "onClick" and "onDisabledClick"
/// (template bindings).
class Button : public Selectable
{
public:
    UiAction& OnClick() { return _onClick; }

    UiAction& OnDisabledClick() { return _onDisabledClick; }

    /// Fires as a click would (nothing when the button is not usable); used by tests and keys.
    void Press();

    bool Handles(EPointerEvent event) const override;
    void OnPointerEvent(EPointerEvent event, PointerEventData& data) override;
    void Deserialize(const FieldReader& fields) override;

private:
    UiAction _onClick;
    UiAction _onDisabledClick;
};

} // namespace Platform::UI
