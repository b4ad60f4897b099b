/*
 * Animates a small confirmation panel open and closed and reports the confirm press through an
 * event. Show hides the buttons, fades the overlay in and unfolds the content; once that scale
 * tween completes, the buttons pop in. Hide plays the closing tweens and switches the whole object
 * off at the end. _isVisible changes at the start of either call, before any motion has run, so
 * the tween callbacks test it to see whether their outcome is still wanted.
 */
#include "screens/settings/ConfirmPanel.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicTweens.h"
#include "services/audio/GameAudioController.h"

namespace Screens::Settings {

namespace {
constexpr double kFadeIn = 0.2;
constexpr double kScaleIn = 0.3;
constexpr double kButtonsIn = 0.2;
constexpr double kHide = 0.3;

void SetActive(Platform::Transform* transform, bool active)
{
    if (transform != nullptr)
    {
        transform->GetGameObject().SetActive(active);
    }
}
} // namespace

// Collects the transforms of the buttons that resolve, confirm first, so callers can loop without
// null checks; with neither button set the vector is empty.
std::vector<Platform::Transform*> ConfirmPanel::Buttons() const
{
    std::vector<Platform::Transform*> buttons;
    for (Platform::UI::Button* button : {_confirmButton.Get(), _closeButton.Get()})
    {
        if (button != nullptr)
        {
            buttons.push_back(&button->GetGameObject().GetTransform());
        }
    }
    return buttons;
}

void ConfirmPanel::Listen()
{
    // Show calls this on every opening; the IsConnected test keeps a reopened panel from
    // subscribing twice, which would run Confirm or Hide twice per press.
    if (!_confirmClick.IsConnected() && _confirmButton.Get() != nullptr)
    {
        _confirmClick = _confirmButton->OnClick().Subscribe([this]() { Confirm(); });
    }
    if (!_closeClick.IsConnected() && _closeButton.Get() != nullptr)
    {
        _closeClick = _closeButton->OnClick().Subscribe([this]() { Hide(); });
    }
}

void ConfirmPanel::StopMotion()
{
    _fade.Kill();
    _scale.Kill();
}

bool ConfirmPanel::Show()
{
    if (_isVisible)
    {
        return false;
    }
    _isVisible = true;
    // Ends a closing animation still under way, so its tweens do not work against the opening ones
    // started below.
    StopMotion();
    Listen();
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayGenericButtonSound();
    }
    GetGameObject().SetActive(true);
    for (Platform::Transform* button : Buttons())
    {
        SetActive(button, false);
    }
    if (Platform::UI::Graphic* overlay = _overlay.Get())
    {
        overlay->GetGameObject().SetActive(true);
        // Starting from clear makes the fade run from 0 to kOverlayAlpha, even when an interrupted
        // closing left the overlay half faded.
        overlay->SetAlpha(0.0f);
        _fade = Platform::UI::DoFade(*overlay, kOverlayAlpha, kFadeIn);
    }
    Platform::Transform* content = _content.Get();
    if (content == nullptr)
    {
        return true;
    }
    content->GetGameObject().SetActive(true);
    // Flat in y but full width, so the panel unfolds vertically: only y has any distance to cover
    // to reach 1.
    content->SetLocalScale({1.0f, 0.0f, 1.0f});
    Platform::Ref<ConfirmPanel> self(this);
    _scale = Platform::Tween::DoScale(*content, 1.0f, kScaleIn)
                 .SetEase(Platform::Tween::EEase::OutBack)
                 .OnComplete([self]() {
                     ConfirmPanel* panel = self.Get();
                     // The panel may be gone or closing by the time the tween completes; without
                     // this test the buttons would reappear on a closing panel.
                     if (panel == nullptr || !panel->_isVisible)
                     {
                         return;
                     }
                     for (Platform::Transform* button : panel->Buttons())
                     {
                         button->SetLocalScale({0.0f, 0.0f, 1.0f});
                         button->GetGameObject().SetActive(true);
                         Platform::Tween::DoScale(*button, 1.0f, kButtonsIn).SetEase(Platform::Tween::EEase::OutBack);
                     }
                 });
    return true;
}

void ConfirmPanel::Hide()
{
    if (!_isVisible)
    {
        return;
    }
    _isVisible = false;
    StopMotion();
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayCloseButtonSound();
    }
    for (Platform::Transform* button : Buttons())
    {
        SetActive(button, false);
    }
    if (Platform::UI::Graphic* overlay = _overlay.Get())
    {
        _fade = Platform::UI::DoFade(*overlay, 0.0f, kHide);
    }
    Platform::Ref<ConfirmPanel> self(this);
    // Runs when the closing scale ends. The visibility test leaves the object on if Show was
    // called again in the meantime.
    const auto hidden = [self]() {
        ConfirmPanel* panel = self.Get();
        if (panel != nullptr && !panel->_isVisible)
        {
            panel->GetGameObject().SetActive(false);
        }
    };
    Platform::Transform* content = _content.Get();
    if (content == nullptr)
    {
        // Without content there is no scale tween to wait for, so the object goes off at once.
        hidden();
        return;
    }
    _scale = Platform::Tween::DoScale(*content, 0.0f, kHide).SetEase(Platform::Tween::EEase::InBack).OnComplete(hidden);
}

void ConfirmPanel::Confirm()
{
    if (!_isVisible)
    {
        return;
    }
    // Raised while the panel still counts as visible. If a handler calls Hide itself, the call
    // below returns at its own guard.
    _onConfirm.Raise();
    Hide();
}

void ConfirmPanel::Deserialize(const Platform::FieldReader& fields)
{
    UiBehaviour::Deserialize(fields);
    _overlay.Read(fields, "_overlay");
    _content.Read(fields, "_content");
    _confirmButton.Read(fields, "_confirmButton");
    _closeButton.Read(fields, "_closeButton");
}

} // namespace Screens::Settings
