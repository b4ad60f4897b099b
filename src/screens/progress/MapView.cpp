/*
 * Resolves the prestige modules by their keys for the map and opens the menu on the map's tab. The
 * accessors look their module up again on every call and keep no pointer to it. `Current()` is
 * valid only between `Awake` and `OnDestroy`.
 */
#include "screens/progress/MapView.h"

#include "economy/prestige/PrestigeLocationsModule.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "screens/menu/MenuView.h"

namespace Screens::Progress {

Economy::Prestige::PrestigeModule* MapView::PrestigeModule() const
{
    // The cast yields null when the key leads to a module of another type, so callers must check
    // the result.
    return dynamic_cast<Economy::Prestige::PrestigeModule*>(Framework::ModulesManager::Get(_prestigeModule));
}

Economy::Prestige::PrestigeController* MapView::Prestige() const
{
    const auto* module = PrestigeModule();
    return module != nullptr ? module->Controller() : nullptr;
}

Economy::Prestige::PrestigeLocationsModule* MapView::PrestigeLocationsModule() const
{
    return dynamic_cast<Economy::Prestige::PrestigeLocationsModule*>(
        Framework::ModulesManager::Get(_prestigeLocationsModule));
}

Economy::Prestige::PrestigeLocationsManager* MapView::Locations() const
{
    const auto* module = PrestigeLocationsModule();
    return module != nullptr ? module->Manager() : nullptr;
}

Game::ScreenView* MapView::View() const
{
    return GetGameObject().GetComponent<Game::ScreenView>();
}

void MapView::SetEnabled(bool enabled)
{
    if (enabled == _enabled)
    {
        return;
    }
    // Stored before the event is raised, so a listener reading `Enabled()` sees the new value.
    _enabled = enabled;
    _onEnableChange.Raise();
}

void MapView::Show()
{
    if (Menu::MenuView* menu = Menu::MenuView::Current())
    {
        menu->ShowTab("Map");
    }
}

void MapView::ShowFromNotice()
{
    // A call while disabled is dropped, not queued; `Show` itself ignores the flag.
    if (_enabled)
    {
        Show();
    }
}

void MapView::Awake()
{
    s_current = this;
}

void MapView::OnDestroy()
{
    // If a newer view has already replaced this one in `Awake`, its registration must survive this
    // destruction.
    if (s_current == this)
    {
        s_current = nullptr;
    }
}

void MapView::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_prestigeModule", _prestigeModule);
    fields.Read("_prestigeLocationsModule", _prestigeLocationsModule);
    fields.Read("_specialEventsModule", _specialEventsModule);
}

} // namespace Screens::Progress
