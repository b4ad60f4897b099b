/*
 * Opens the settings popup from a button by looking up the view registered for the template key in
 * _settings; if none is found, it logs a warning and does nothing else.
 */
#include "screens/settings/SettingsLink.h"

#include "framework/log/Log.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/io/FieldReader.h"

namespace Screens::Settings {

void SettingsLink::Show()
{
    Game::ScreenView* view = Game::ScreenView::Find(_settings);
    if (view == nullptr)
    {
        Framework::Log::Warn("SettingsLink", "No view opens the settings popup {0}", _settings);
        return;
    }
    view->Show();
}

void SettingsLink::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_settings", _settings);
}

} // namespace Screens::Settings
