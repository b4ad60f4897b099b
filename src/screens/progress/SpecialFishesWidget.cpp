/*
 * Fills the offer slots from the weekly controller's current offers and keeps the countdown label
 * up to date. Setup and RefreshTimeLeft both walk from screen to view to module to controller, and
 * a gap anywhere in that chain counts as no offers and no time left. RefreshTimeLeft writes the
 * label and also reports whether time remains, and that answer starts the repeating task in Setup
 * and later stops it. The task's handle is the shared state that Setup, the tick, IsCounting and
 * OnDestroy work on.
 */
#include "screens/progress/SpecialFishesWidget.h"

#include "framework/formatting/BigNumbersHelper.h"
#include "game/fishes/WeeklySpecialFishesController.h"
#include "game/fishes/WeeklySpecialFishesModule.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LocalizedText.h"
#include "screens/progress/FishesScreen.h"
#include "screens/progress/FishesView.h"
#include "screens/progress/SpecialFishDealPanel.h"

namespace Screens::Progress {

void SpecialFishesWidget::Setup(FishesScreen& screen)
{
    _screen = &screen;
    const FishesView* view = screen.Context();
    Game::WeeklySpecialFishesModule* weekly = view != nullptr ? view->WeeklySpecialFishesModule() : nullptr;
    Game::WeeklySpecialFishesController* controller = weekly != nullptr ? weekly->Controller() : nullptr;
    const size_t offers = controller != nullptr ? controller->CurrentFishes().size() : 0;
    // Slot and offer share one index: with three slots and two offers, slots 0 and 1 are set up
    // and slot 2 is hidden. An unresolved slot is skipped but still uses up its index, so its
    // offer is not moved to the next slot.
    for (size_t i = 0; i < _specialFishesPanels.size(); i++)
    {
        SpecialFishDealPanel* panel = _specialFishesPanels[i].Get();
        if (panel == nullptr)
        {
            continue;
        }
        if (i < offers)
        {
            panel->GetGameObject().SetActive(true);
            panel->Setup(*this, i);
        }
        else
        {
            panel->GetGameObject().SetActive(false);
        }
    }
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // Setup may run again while a countdown is active. Without this cancel the old handle would be
    // overwritten and its task could no longer be stopped from here.
    scheduler.Cancel(_timeLeftRoutine);
    if (RefreshTimeLeft())
    {
        _timeLeftRoutine = scheduler.Every(
            kRefreshInterval,
            [this]() {
                if (!RefreshTimeLeft())
                {
                    Platform::Engine::Current().GetScheduler().Cancel(_timeLeftRoutine);
                }
            },
            this);
    }
}

bool SpecialFishesWidget::RefreshTimeLeft()
{
    const FishesScreen* screen = _screen.Get();
    const FishesView* view = screen != nullptr ? screen->Context() : nullptr;
    const Game::WeeklySpecialFishesModule* weekly = view != nullptr ? view->WeeklySpecialFishesModule() : nullptr;
    const Game::WeeklySpecialFishesController* controller = weekly != nullptr ? weekly->Controller() : nullptr;
    const double left = controller != nullptr ? controller->ChangeTimeLeft() : 0.0;
    Platform::UI::LocalizedText* label = _changeTimeLeftText.Get();
    // Written as a negation so that NaN also counts as ended, as zero and negative times do.
    if (!(left > 0.0))
    {
        if (label != nullptr)
        {
            label->SetTerm(kEndTerm);
        }
        return false;
    }
    if (label != nullptr)
    {
        label->SetTerm(kNextRefreshTerm);
        label->SetParameter("TIME_LEFT", Framework::BigNumbersHelper::FormatAsTime(left, false, "s", "m", "h", "d"));
    }
    return true;
}

bool SpecialFishesWidget::IsCounting() const
{
    return Platform::Engine::Current().GetScheduler().IsPending(_timeLeftRoutine);
}

// The tick captures this widget, so it must not outlive it.
void SpecialFishesWidget::OnDestroy()
{
    Platform::Engine::Current().GetScheduler().Cancel(_timeLeftRoutine);
}

void SpecialFishesWidget::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _changeTimeLeftText.Read(fields, "_changeTimeLeftText");
    Platform::ReadRefs(fields, "_specialFishesPanels", _specialFishesPanels);
}

} // namespace Screens::Progress
