#pragma once

#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <vector>

namespace Platform::UI {
class Button;
class Graphic;
} // namespace Platform::UI

namespace Screens::Settings {

/// A small yes/no panel inside a screen: it pops in over its own dark overlay, its confirm button
/// raises `OnConfirm` and closes it, its close button only closes it (the panel listens to both
/// buttons itself, so a template embeds it without bindings). Fields: "_overlay" (image object),
/// "_content" (the panel), "_confirmButton", "_closeButton" (button objects). Main thread only.
class ConfirmPanel final : public Toolkit::UiBehaviour
{
public:
    static constexpr float kOverlayAlpha = 0.8f;

    bool IsVisible() const { return _isVisible; }

    /// False when it is open already.
    [[nodiscard]] bool Show();
    void Hide();
    /// The confirm button: raises `OnConfirm`, then closes.
    void Confirm();

    Platform::Sink<> OnConfirm() { return Platform::Sink<>(_onConfirm); }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void StopMotion();
    void Listen();
    std::vector<Platform::Transform*> Buttons() const;

    Platform::ComponentRef<Platform::UI::Graphic> _overlay;
    Platform::ComponentRef<Platform::Transform> _content;
    Platform::ComponentRef<Platform::UI::Button> _confirmButton;
    Platform::ComponentRef<Platform::UI::Button> _closeButton;
    Platform::Subscription _confirmClick;
    Platform::Subscription _closeClick;
    bool _isVisible = false;
    Platform::Event<> _onConfirm;
    Platform::Tween::Tween _fade;
    Platform::Tween::Tween _scale;
};

} // namespace Screens::Settings
