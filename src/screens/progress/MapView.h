#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <string>

namespace Economy::Prestige {
class PrestigeController;
class PrestigeLocationsManager;
class PrestigeModule;
class PrestigeLocationsModule;
} // namespace Economy::Prestige

namespace Game {
class ScreenView;
}

namespace Screens::Progress {

/// The scene's side of the prestige map, on the map's screen view: the modules the map reads and
/// whether the map may be opened from the prestige notice (the prestige tutorial switches it).
/// Fields: "_prestigeModule", "_prestigeLocationsModule", "_specialEventsModule" (module keys).
/// Code finds it with `MapView::Current()`. Main thread only.
class MapView final : public Platform::Component
{
public:
    static MapView* Current() { return s_current; }

    Economy::Prestige::PrestigeModule* PrestigeModule() const;
    Economy::Prestige::PrestigeController* Prestige() const;
    Economy::Prestige::PrestigeLocationsModule* PrestigeLocationsModule() const;
    Economy::Prestige::PrestigeLocationsManager* Locations() const;

    const std::string& SpecialEventsModuleKey() const { return _specialEventsModule; }

    /// The map's own view in the screens list.
    Game::ScreenView* View() const;

    bool Enabled() const { return _enabled; }

    /// A change raises `OnEnableChange`; the same value does nothing.
    void SetEnabled(bool enabled);

    Platform::Sink<> OnEnableChange() { return Platform::Sink<>(_onEnableChange); }

    /// Opens the menu on the map.
    void Show();
    /// The prestige notice's way in: only while enabled.
    void ShowFromNotice();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string _prestigeModule = "Prestige";
    std::string _prestigeLocationsModule = "PrestigeLocations";
    std::string _specialEventsModule = "SpecialEvents";
    bool _enabled = true;
    Platform::Event<> _onEnableChange;

    static inline MapView* s_current = nullptr;
};

} // namespace Screens::Progress
