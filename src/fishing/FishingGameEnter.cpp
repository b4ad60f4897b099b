/*
 * Leads the player from the tower to the fishing event through a popup and a side-panel link. The
 * link shows itself according to the event's state, listens for the event's begin and end to
 * refresh, and opens the popup when pressed. The popup then starts the event through the
 * controller of the timed events module. Both reach that controller through a module that may be
 * missing, so they test the module and the controller before use.
 */
#include "fishing/FishingGameEnter.h"

#include "engagement/timedevents/TimerEventsController.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "framework/log/Log.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/io/FieldReader.h"
#include "platform/ui/Button.h"

namespace Fishing {

namespace {
using Engagement::TimedEvents::TimerEventsController;
using Engagement::TimedEvents::TimerEventsModule;
} // namespace

void FishingGameEnterScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Popup::Deserialize(fields);
    TimerEventsModule* module = nullptr;
    // When the asset cannot be read, the reference keeps its earlier value.
    if (fields.ReadAsset("_fishingGameEventModule", module))
    {
        _fishingGameEventModule = module;
    }
    _enterButton.Read(fields, "_enterButton");
    _closeButton.Read(fields, "_closeButton");
}

void FishingGameEnterScreen::OnOpen()
{
    // Entering leaves the flag set and both buttons off, so each opening has to undo both before
    // the popup can be used again.
    _entered = false;
    for (Platform::UI::Button* button : {_enterButton.Get(), _closeButton.Get()})
    {
        if (button != nullptr)
        {
            button->SetInteractable(true);
        }
    }
}

void FishingGameEnterScreen::EnterFishingGame()
{
    if (_entered)
    {
        return;
    }
    _entered = true;
    for (Platform::UI::Button* button : {_enterButton.Get(), _closeButton.Get()})
    {
        if (button != nullptr)
        {
            button->SetInteractable(false);
        }
    }
    TimerEventsModule* module = _fishingGameEventModule.Get();
    if (module == nullptr || module->Controller() == nullptr)
    {
        Framework::Log::Error("FishingGameEnterScreen", "There is no fishing event to enter");
        return;
    }
    // The event's scene takes the popup away with the tower.
    module->Controller()->Begin();
}

// --- Side-panel link ---

void FishingGameSidePanelLink::Deserialize(const Platform::FieldReader& fields)
{
    Screens::Rewards::SidePanelLink::Deserialize(fields);
    fields.Read("_view", _view);
}

bool FishingGameSidePanelLink::WantsToShow() const
{
    // The cast gives null for a missing module as well as for one of another type, and either way
    // the link stays hidden.
    const auto* module = dynamic_cast<const TimerEventsModule*>(FeatureModule());
    const TimerEventsController* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller == nullptr || controller->CurrentEvent() == nullptr)
    {
        return false;
    }
    // Either state is enough, so the link is already offered before the event becomes active.
    return controller->State() == TimerEventsController::EEventState::Available
        || controller->State() == TimerEventsController::EEventState::Active;
}

void FishingGameSidePanelLink::OnModuleReady()
{
    auto* module = dynamic_cast<TimerEventsModule*>(FeatureModule());
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    TimerEventsController& controller = *module->Controller();
    // The callbacks capture `this`, so the subscriptions are kept as members and must not outlive
    // the link.
    _begin = controller.OnBegin().Subscribe([this](Engagement::TimedEvents::TimerEvent*) { Refresh(); });
    _end = controller.OnEnd().Subscribe([this](Engagement::TimedEvents::TimerEvent*) { Refresh(); });
}

void FishingGameSidePanelLink::ShowFishingGameEnter()
{
    // When no view goes by the name in `_view`, the press does nothing.
    if (Game::ScreenView* view = Game::ScreenView::Find(_view))
    {
        view->Show();
    }
}

void FishingGameSidePanelLink::OnDestroy()
{
    // Assigning empty subscriptions lets go of the callbacks before the base class tears the link
    // down.
    _begin = {};
    _end = {};
    Screens::Rewards::SidePanelLink::OnDestroy();
}

} // namespace Fishing
