/*
 * Runs the overlay through two phases, loading and failure, each with its own flag, panel and
 * closing animation. Both phases share the dimmer and the single _motion sequence, and both
 * closings finish in EndHide, which stops the countdown and tells the listeners and the owner. The
 * countdown uses one scheduler handle, first for the initial delay and then for the repeated tick,
 * so one cancel stops whichever is pending. Object links are looked up at each use and skipped
 * when missing.
 */
#include "screens/store/RequestAdScreen.h"

#include "framework/formatting/BigNumbersHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/GraphicTweens.h"
#include "screens/store/AdView.h"
#include "services/audio/GameAudioController.h"

#include <cmath>

namespace Screens::Store {

namespace {
void SetActive(const Platform::ComponentRef<Platform::Transform>& link, bool active)
{
    if (Platform::Transform* transform = link.Get())
    {
        transform->GetGameObject().SetActive(active);
    }
}

// The same switch for links to components other than a Transform.
template <typename T>
void SetObjectActive(const Platform::ComponentRef<T>& link, bool active)
{
    if (T* component = link.Get())
    {
        component->GetGameObject().SetActive(active);
    }
}
} // namespace

// The flag is set before _onShow is raised, so a listener that asks IsVisible gets true. A
// repeated call returns false and raises nothing.
bool RequestAdScreen::Show()
{
    if (_isLoadingVisible)
    {
        return false;
    }
    _isLoadingVisible = true;
    GetGameObject().SetActive(true);
    if (Platform::UI::Graphic* overlay = _overlayImage.Get())
    {
        // Hide leaves the dimmer at alpha 0 and the panel at scale 0, so both are put back before
        // they are switched on.
        overlay->SetAlpha(kOverlayAlpha);
        overlay->GetGameObject().SetActive(true);
    }
    if (Platform::Transform* panel = _requestingAdPanel.Get())
    {
        panel->SetLocalScale({1.0f, 1.0f, 1.0f});
        panel->GetGameObject().SetActive(true);
    }
    _onShow.Raise();
    return true;
}

// IsVisible stops counting the loading phase as soon as this is called, but the objects go and
// _onHide is raised only when the 0.05 s animation completes.
void RequestAdScreen::Hide()
{
    if (!_isLoadingVisible)
    {
        return;
    }
    _isLoadingVisible = false;
    // HideStart comes after the guard, so a second Hide does not announce another closing.
    if (_owner != nullptr)
    {
        _owner->HideStart();
    }
    _motion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    // The interval gives the sequence its length, so the completion still comes after 0.05 s when
    // the panel and the dimmer are both missing.
    _motion.AppendInterval(kLoadingHideDuration);
    if (Platform::Transform* panel = _requestingAdPanel.Get())
    {
        _motion.Insert(0.0, Platform::Tween::DoScale(*panel, 0.0f, kLoadingHideDuration));
    }
    if (Platform::UI::Graphic* overlay = _overlayImage.Get())
    {
        _motion.Insert(0.0, Platform::UI::DoFade(*overlay, 0.0f, kLoadingHideDuration));
    }
    // The panel is switched off here because EndHide serves both phases and touches only what they
    // share.
    _motion.OnComplete([this]() {
        SetActive(_requestingAdPanel, false);
        EndHide();
    });
}

void RequestAdScreen::Back()
{
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayWarningSound();
    }
}

// Cancelling first restarts the 5 s wait when a request follows another, instead of leaving two
// delays running.
void RequestAdScreen::StartAdRequest()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_updateTimeoutRoutine);
    _updateTimeoutRoutine = scheduler.Delay(
        kCountdownDelay, [this]() { StartTimeout(); }, this, Platform::ETimeKind::Real);
}

// The handle passes from the one-off delay to the 0.1 s tick.
void RequestAdScreen::StartTimeout()
{
    SetObjectActive(_timeoutText, true);
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_updateTimeoutRoutine);
    _updateTimeoutRoutine = scheduler.Every(
        kCountdownPeriod, [this]() { UpdateTimeout(); }, this, Platform::ETimeKind::Real);
    // Fills the label at once rather than one period later. It must follow the assignment above:
    // if the time is already up, UpdateTimeout ends the countdown by cancelling that handle.
    UpdateTimeout();
}

void RequestAdScreen::UpdateTimeout()
{
    // Without a context the time left counts as 0, which ends the countdown on its first update.
    const double remaining = _context != nullptr ? _context->TimeLeft() : 0.0;
    if (remaining <= 0.0)
    {
        EndTimeout();
        return;
    }
    if (Platform::UI::Label* text = _timeoutText.Get())
    {
        // Whole seconds: a countdown in tenths changes faster than it can be read.
        const double seconds = std::ceil(remaining);
        // The rounded value picks the format: 58.3 becomes 59 and reads "59s", while 59.2 becomes
        // 60 and already goes to FormatAsTime.
        text->SetText(
            seconds < 60.0 ? Framework::BigNumbersHelper::FormatNumber(seconds, "F0") + "s"
                           : Framework::BigNumbersHelper::FormatAsTime(seconds, true, "s", "m", "h", "d"));
    }
}

void RequestAdScreen::EndTimeout()
{
    SetObjectActive(_timeoutText, false);
    Platform::Engine::Current().GetScheduler().Cancel(_updateTimeoutRoutine);
}

void RequestAdScreen::ShowRequestFail(const std::string& failMessageTerm)
{
    // Loading gives way without Hide, so neither HideStart nor _onHide is triggered: the overlay
    // stays up and only its panel changes.
    if (_isLoadingVisible)
    {
        _isLoadingVisible = false;
        SetActive(_requestingAdPanel, false);
    }
    if (Platform::UI::LocalizedText* message = _failMessageTextLocalize.Get())
    {
        // Set before the check below, so a second failure replaces the message on an open panel
        // without replaying its opening.
        message->SetTerm(failMessageTerm);
    }
    if (_isFailVisible)
    {
        return;
    }
    _isFailVisible = true;
    GetGameObject().SetActive(true);
    if (Platform::UI::Graphic* overlay = _overlayImage.Get())
    {
        overlay->SetAlpha(kOverlayAlpha);
        overlay->GetGameObject().SetActive(true);
    }
    // The button stays off until the content has opened; the callback at the end of the sequence
    // brings it in.
    SetActive(_confirmButton, false);
    SetActive(_requestAdFailPanel, true);
    _motion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    if (Platform::Transform* content = _contentPanel.Get())
    {
        // Starts flat, with full width and no height, so the content unfolds vertically.
        content->SetLocalScale({1.0f, 0.0f, 1.0f});
        _motion.Append(
            Platform::Tween::DoScale(*content, 1.0f, kFailShowDuration).SetEase(Platform::Tween::EEase::OutBack));
    }
    // Runs after the content's 0.3 s growth, or straight away when there is no content panel. The
    // button is looked up again at that moment, and its own growth is a separate tween outside
    // _motion.
    _motion.AppendCallback([this]() {
        Platform::Transform* button = _confirmButton.Get();
        if (button == nullptr)
        {
            return;
        }
        button->SetLocalScale({0.0f, 0.0f, 1.0f});
        button->GetGameObject().SetActive(true);
        Platform::Tween::DoScale(*button, 1.0f, kFailButtonDuration).SetEase(Platform::Tween::EEase::OutBack);
    });
}

// The flag drops before the 0.3 s closing begins, so a second press of the confirm button
// meanwhile does nothing.
void RequestAdScreen::HideRequestFail()
{
    if (!_isFailVisible)
    {
        return;
    }
    _isFailVisible = false;
    if (_owner != nullptr)
    {
        _owner->HideStart();
    }
    _motion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _motion.AppendInterval(kFailHideDuration);
    if (Platform::UI::Graphic* overlay = _overlayImage.Get())
    {
        _motion.Insert(0.0, Platform::UI::DoFade(*overlay, 0.0f, kFailHideDuration));
    }
    if (Platform::Transform* content = _contentPanel.Get())
    {
        _motion.Insert(
            0.0, Platform::Tween::DoScale(*content, 0.0f, kFailHideDuration).SetEase(Platform::Tween::EEase::InBack));
    }
    _motion.OnComplete([this]() {
        SetActive(_requestAdFailPanel, false);
        EndHide();
    });
}

// The last step of both closings. EndTimeout also cancels a 5 s delay that has not fired yet, so a
// request that finished early does not bring up a countdown afterwards. Listeners of _onHide are
// told before the owner.
void RequestAdScreen::EndHide()
{
    SetObjectActive(_overlayImage, false);
    EndTimeout();
    _onHide.Raise();
    if (_owner != nullptr)
    {
        _owner->HideEnd();
    }
}

void RequestAdScreen::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _requestingAdPanel.Read(fields, "_requestingAdPanel");
    _overlayImage.Read(fields, "_overlayImage");
    _timeoutText.Read(fields, "_timeoutText");
    _requestAdFailPanel.Read(fields, "_requestAdFailPanel");
    _contentPanel.Read(fields, "_contentPanel");
    _failMessageTextLocalize.Read(fields, "_failMessageTextLocalize");
    _confirmButton.Read(fields, "_confirmButton");
}

} // namespace Screens::Store
