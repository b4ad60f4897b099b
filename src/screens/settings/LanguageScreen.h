#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"

#include <string>
#include <vector>

namespace Screens::Settings {

class LanguageScreen;

/// One language of the language panel: its "on" look shows while its language is the current
/// one, its "off" look otherwise; a press of either makes it current. Fields: "_language" (the
/// language's file name, "French"), "_onButton", "_offButton" (objects), "_screen" (the panel).
class LanguageButton final : public Platform::Component
{
public:
    /// Shows the "on" look exactly when `language` is this button's.
    void Set(const std::string& language);
    /// Makes this button's language the game's.
    void SetLanguage();

    const std::string& Language() const { return _language; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    std::string _language;
    Platform::ComponentRef<Platform::Transform> _onButton;
    Platform::ComponentRef<Platform::Transform> _offButton;
    Platform::ComponentRef<LanguageScreen> _screen;
};

/// The language panel of the settings: one button per shipped language; choosing one switches
/// every text of the game at once and keeps the choice in the preference "Language". Field:
/// "_languageButtons" (objects with a `LanguageButton`). Template:
/// `assets/screens/settings/SettingsLanguage.json`. Main thread only.
class LanguageScreen final : public Game::Popup
{
public:
    /// Makes `language` current (again, when it is already) and keeps it.
    void SetLanguage(const std::string& language);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;

private:
    void ShowCurrent();

    std::vector<Platform::ComponentRef<LanguageButton>> _languageButtons;
};

} // namespace Screens::Settings
