/*
 * Switches the game's language from a row of buttons and saves the choice. A press goes from
 * LanguageButton::SetLanguage to the screen it refers to, which changes the localisation, writes
 * the preference and then has each button compare its language with the current one. The buttons
 * hold no selected state of their own; the localisation is the single source for it.
 */
#include "screens/settings/LanguageScreen.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/io/Preferences.h"
#include "platform/localisation/Localisation.h"
#include "platform/scene/GameObject.h"
#include "services/audio/GameAudioController.h"

namespace Screens::Settings {

// The comparison is exact, including case. Either look may be absent, and the other is still set.
void LanguageButton::Set(const std::string& language)
{
    const bool isOn = language == _language;
    if (Platform::Transform* on = _onButton.Get())
    {
        on->GetGameObject().SetActive(isOn);
    }
    if (Platform::Transform* off = _offButton.Get())
    {
        off->GetGameObject().SetActive(!isOn);
    }
}

void LanguageButton::SetLanguage()
{
    if (LanguageScreen* screen = _screen.Get())
    {
        screen->SetLanguage(_language);
    }
}

void LanguageButton::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_language", _language);
    _onButton.Read(fields, "_onButton");
    _offButton.Read(fields, "_offButton");
    _screen.Read(fields, "_screen");
}

void LanguageScreen::OnOpen()
{
    Popup::OnOpen();
    ShowCurrent();
}

void LanguageScreen::ShowCurrent()
{
    const std::string current = Platform::Engine::Current().GetLocalisation().CurrentLanguage();
    for (const auto& button : _languageButtons)
    {
        if (LanguageButton* languageButton = button.Get())
        {
            languageButton->Set(current);
        }
    }
}

void LanguageScreen::SetLanguage(const std::string& language)
{
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlaySwitchSound();
    }
    auto& engine = Platform::Engine::Current();
    auto& localisation = engine.GetLocalisation();
    // The first test skips the switch when the language is already current, so neither a reload
    // nor the warning happens then.
    if (language != localisation.CurrentLanguage() && !localisation.SetLanguage(language))
    {
        Framework::Log::Warn("LanguageScreen", "The game has no texts in {0}; the language stays", language);
    }
    // The choice is kept again even when it did not change, so the preference always holds it.
    auto& preferences = engine.GetPreferences();
    // Stores what the localisation reports, not the argument. If "English" is current and "French"
    // has no texts, the warning is logged and "English" is what gets saved.
    preferences.SetString(Platform::Localisation::Localisation::kLanguagePreference, localisation.CurrentLanguage());
    (void)preferences.Save();
    ShowCurrent();
}

void LanguageScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    Platform::ReadRefs(fields, "_languageButtons", _languageButtons);
}

} // namespace Screens::Settings
