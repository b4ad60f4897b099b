/*
 * Runs one confirmation from opening to purchase. The caller hands over a panel, the texts are
 * filled from its generator, and a tap on confirm goes through an optional advert to EndUpgrade,
 * which buys and hides. Because the advert ends at an unknown later time, its callback carries the
 * closing count of the opening it began in, and a changed count cancels the purchase. Hide
 * advances that count and drops the panel, so anything that needs the panel must run before it.
 */
#include "screens/store/TankLevelScreen.h"

#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "game/scene/screens/IAdView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedText.h"
#include "services/audio/GameAudioController.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace Screens::Store {

namespace {
std::string FormatNumber(const char* format, double value)
{
    // The longest text is a "%.0f" of a float, 39 digits at the top of its range, which fits; a
    // longer one would be cut but still terminated.
    std::array<char, 64> text{};
    const int written = std::snprintf(text.data(), text.size(), format, value);
    return written > 0 ? std::string(text.data()) : std::string();
}
} // namespace

void TankLevelScreen::SetPanel(Game::OpenedGeneratorPanel& panel)
{
    _panel = Platform::Ref<Game::OpenedGeneratorPanel>(&panel);
    // OnOpen fills the texts too, so they come out right whether the panel is set before or after
    // the popup opens.
    FillTexts();
}

void TankLevelScreen::OnOpen()
{
    _confirming = false;
    SetCloseAllowed(false);
    _closeDelay.Kill();
    _closeDelay = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    // The wait counts from the start of the opening animation, so its duration is added to the
    // delay.
    _closeDelay.AppendInterval(OpenDuration() + kAllowCloseDelay)
        .AppendCallback([self = Platform::Ref<TankLevelScreen>(this)]() {
            if (TankLevelScreen* screen = self.Get(); screen != nullptr && screen->IsVisible())
            {
                screen->SetCloseAllowed(true);
            }
        });
    FillTexts();
}

void TankLevelScreen::OnDestroy()
{
    _closeDelay.Kill();
    Game::Popup::OnDestroy();
}

void TankLevelScreen::SetCloseAllowed(bool allowed)
{
    if (Platform::UI::Button* trigger = _hideTrigger.Get())
    {
        trigger->SetInteractable(allowed);
    }
}

void TankLevelScreen::FillTexts()
{
    const Game::OpenedGeneratorPanel* panel = _panel.Get();
    // Without a panel or generator the texts keep what they showed before.
    const Economy::Generators::Generator* generator = panel != nullptr ? panel->Generator() : nullptr;
    if (generator == nullptr)
    {
        return;
    }
    if (Platform::UI::LocalizedText* title = _title.Get())
    {
        title->SetParameter(
            "NAME", Platform::Engine::Current().GetLocalisation().Translate(generator->Model().NameTerm()));
        // Shows the level reached by the upgrade: level 24 with 1 level to go reads "25".
        title->SetParameter("LEVEL", std::to_string(generator->Level() + generator->NextUpgradeLevels()));
    }
    Platform::UI::LocalizedText* line = _upgradesText.Get();
    if (line == nullptr)
    {
        return;
    }
    // The speed-up is the inverse of the cycle-time factor; a factor that is not positive (a
    // broken table) reads as no speed-up rather than an infinite one.
    const float rate = generator->NextLevelRateMultiplier();
    const float speedUp = rate > 0.0f && std::isfinite(rate) ? 1.0f / rate : 1.0f;
    const double power = generator->NextLevelPowerMultiplier();
    // With a rate of 0.5 the speed-up is 2: a power of 3 shows the income term with "3", while a
    // power of 2 is a tie and shows the speed term with "2". "%g" keeps a fraction such as "1.5";
    // the speed-up is rounded to a whole number.
    if (power > static_cast<double>(speedUp))
    {
        line->SetTerm(kIncomeTerm);
        line->SetParameter("MULTIPLIER", FormatNumber("%g", power));
    }
    else
    {
        line->SetTerm(kSpeedTerm);
        line->SetParameter("MULTIPLIER", FormatNumber("%.0f", static_cast<double>(speedUp)));
    }
}

void TankLevelScreen::Upgrade()
{
    if (_confirming || !IsVisible() || _panel.Get() == nullptr)
    {
        return;
    }
    // Set before the advert is requested, so that a second tap finds it set and returns.
    _confirming = true;
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayGenericButtonSound();
    }
    // The weak reference covers a popup destroyed during the advert, and the copied count one that
    // was closed.
    auto end = [self = Platform::Ref<TankLevelScreen>(this), opening = _closings]() {
        if (TankLevelScreen* screen = self.Get())
        {
            screen->EndUpgrade(opening);
        }
    };
    if (Game::IAdView* ads = Game::IAdView::Current())
    {
        ads->TryShowInterstitial(kInterstitialKey, std::move(end));
        return;
    }
    end();
}

void TankLevelScreen::EndUpgrade(uint64_t opening)
{
    // Closed (and maybe opened again for another floor) while the advert played: the purchase
    // was given up with the popup.
    if (opening != _closings || !IsVisible())
    {
        return;
    }
    _confirming = false;
    if (Game::OpenedGeneratorPanel* panel = _panel.Get())
    {
        // Must come before Hide, which clears the panel.
        panel->BoostUpgrade();
    }
    Hide();
}

void TankLevelScreen::Hide()
{
    if (!IsVisible())
    {
        return;
    }
    // The visibility check above makes this count once per closing, even if Hide is called again.
    ++_closings;
    _confirming = false;
    _panel = {};
    // The area stays as it is until the next opening: a closing popup ignores further taps.
    _closeDelay.Kill();
    Game::Popup::Hide();
}

void TankLevelScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Popup::Deserialize(fields);
    _hideTrigger.Read(fields, "_hideTrigger");
    _title.Read(fields, "_title");
    _upgradesText.Read(fields, "_upgradesText");
}

} // namespace Screens::Store
