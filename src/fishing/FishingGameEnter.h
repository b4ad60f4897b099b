#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "screens/rewards/SidePanelLinks.h"

#include <string>

namespace Engagement::TimedEvents {
class TimerEventsModule;
}

namespace Platform::UI {
class Button;
}

namespace Fishing {

/// The fishing event's entry popup over the tower: the keeper invites the player out to sea; Enter
/// begins the fishing event, which takes the game to the fishing scene. Fields: those of
/// `Game::Popup`, "_fishingGameEventModule" (the fishing events' module asset), "_enterButton",
/// "_closeButton" (buttons). Main thread only.
class FishingGameEnterScreen final : public Game::Popup
{
public:
    /// Enters the event once: both buttons go off first, so the popup can neither be entered
    /// twice nor closed while the scene changes.
    void EnterFishingGame();

    bool IsEntered() const { return _entered; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;

private:
    Platform::Ref<Engagement::TimedEvents::TimerEventsModule> _fishingGameEventModule;
    Platform::ComponentRef<Platform::UI::Button> _enterButton;
    Platform::ComponentRef<Platform::UI::Button> _closeButton;
    bool _entered = false;
};

/// The fishing event's link in the HUD's side panel: shown while the event runs, it opens the entry
/// popup (the view of template "_view", "FishingGameEnter"). "_module" is the fishing events'
/// module. Fields: those of `SidePanelLink`, "_view". Main thread only.
class FishingGameSidePanelLink final : public Screens::Rewards::SidePanelLink
{
public:
    /// The link's press.
    void ShowFishingGameEnter();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    bool WantsToShow() const override;
    void OnModuleReady() override;
    void OnDestroy() override;

private:
    std::string _view = "FishingGameEnter";
    Platform::Subscription _begin;
    Platform::Subscription _end;
};

} // namespace Fishing
