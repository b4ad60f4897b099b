/*
 * Holds the fishes tab shut until the first improvement is affordable, then leads the player
 * through buying one. Begin finds the currency counter, WaitForMoney and WaitForScreen alternate
 * until the coins suffice and no screen is in the way, and BeginTutorial, FishesShown, StoryEnded
 * and Purchased follow one another on events from the overlay, the tab, the story and the
 * improvements controller. What the middle stages lock, hide or lift, Purchased releases, so a
 * change to one side needs the matching change there.
 */
#include "screens/tutorial/GeneralImprovementsTutorialController.h"

#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/Improvement.h"
#include "framework/log/Log.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "game/tutorials/TutorialModules.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "screens/menu/MenuView.h"
#include "screens/progress/BasicFishPanel.h"
#include "screens/progress/FishesScreen.h"
#include "screens/progress/FishesView.h"
#include "screens/tutorial/TutorialView.h"

namespace Screens::Tutorial {

namespace {

constexpr const char* kLogClass = "GeneralImprovementsTutorialController";
/// The HUD sets its counters up while the scene starts: the tutorial waits for them a while.
constexpr int kCounterTries = 120;

// Acts on the first scroll view found under the screen; does nothing while the view has no screen
// instance or the screen has no scroll view.
void SetScrolling(Game::ScreenView* view, bool enabled)
{
    Game::ScreenBehaviour* screen = view != nullptr ? view->ScreenInstance() : nullptr;
    if (auto* scroll =
            screen != nullptr ? screen->GetGameObject().GetComponentInChildren<Platform::UI::ScrollView>() : nullptr)
    {
        scroll->SetEnabled(enabled);
    }
}

} // namespace

const Game::Tutorials::GeneralImprovementsTutorialSettings* GeneralImprovementsTutorialController::Settings() const
{
    auto* module = dynamic_cast<Game::Tutorials::GeneralImprovementsTutorialModule*>(Module());
    return module != nullptr ? &module->Settings() : nullptr;
}

Game::ScreenView* GeneralImprovementsTutorialController::FishesScreenView() const
{
    return Game::ScreenView::Find(_fishesView);
}

// The price is looked up afresh on each call, since the front of the list can change. An
// improvement priced 0.0 still counts as on offer, because callers test for a value below zero.
double GeneralImprovementsTutorialController::FirstCost() const
{
    const auto* module = _generalImprovementsModule.Get();
    const auto* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller == nullptr || controller->CurrentImprovements().empty())
    {
        return -1.0;
    }
    return controller->CurrentImprovements().front()->PurchaseCost();
}

void GeneralImprovementsTutorialController::SetTabEnabled(bool enabled) const
{
    if (Menu::MenuView* menu = Menu::MenuView::Current())
    {
        menu->SetTabEnabled(_fishesTab, enabled);
    }
}

// Both switches, the tab's own view and its entry in the menu, are set together here and wherever
// the tab is opened, so the two agree. A completed tutorial finds the tab open at once.
void GeneralImprovementsTutorialController::Start()
{
    AfterLoad([this]() {
        // The tab stays off until the tutorial leads the player there (or has done so).
        const bool completed = Module() != nullptr && Module()->IsCompleted();
        if (Progress::FishesView* fishes = Progress::FishesView::Current())
        {
            fishes->SetEnabled(completed);
        }
        SetTabEnabled(completed);
        WaitForModule();
    });
}

// Calls itself on later frames until the counter exists, so everything before the counter is found
// must bear repeating.
void GeneralImprovementsTutorialController::Begin()
{
    auto* module = _generalImprovementsModule.Get();
    Game::CurrencyView* counter = module != nullptr ? Game::CurrencyView::Of(module->PurchaseCurrency()) : nullptr;
    if (counter == nullptr)
    {
        // The count goes up before the comparison: looks 1 to 119 each book another frame, and the
        // 120th gives up. Without a module there is no currency to look for, so it gives up at
        // once.
        if (module != nullptr && ++_counterTries < kCounterTries)
        {
            _counterRetry =
                Platform::Engine::Current().GetScheduler().NextFrame([this]() { Begin(); }, &GetGameObject());
            return;
        }
        Framework::Log::Error(kLogClass, "No counter of the improvements' currency: the fishes tab is opened as it is");
        // The tab is opened so that the player is not shut out of it, but the tutorial is not
        // marked complete.
        SetTabEnabled(true);
        if (Progress::FishesView* fishes = Progress::FishesView::Current())
        {
            fishes->SetEnabled(true);
        }
        return;
    }
    _purchaseCurrencyView = counter;
    WaitForMoney();
}

// Entry point of the waiting loop, run from Begin and again after a covering screen has closed. It
// has three ways out: nothing on offer completes the tutorial, enough coins go on to the screen
// check, and too few leave a subscription to the counter.
void GeneralImprovementsTutorialController::WaitForMoney()
{
    Game::CurrencyView* counter = _purchaseCurrencyView.Get();
    const double cost = FirstCost();
    if (counter == nullptr)
    {
        return;
    }
    if (cost < 0.0)
    {
        // Every improvement is bought already: there is nothing left to show.
        SetTabEnabled(true);
        if (Progress::FishesView* fishes = Progress::FishesView::Current())
        {
            fishes->SetEnabled(true);
        }
        Complete();
        return;
    }
    if (counter->CanSpend(cost))
    {
        WaitForScreen();
        return;
    }
    SetTabEnabled(false);
    // The cost is read again on each change rather than captured. If the first improvement costs
    // 50 and CanSpend(50) is false, the subscription stays; the first change after which it is
    // true moves on.
    _currencyChange = counter->OnCurrencyChange().Subscribe([this]() {
        Game::CurrencyView* view = _purchaseCurrencyView.Get();
        const double first = FirstCost();
        if (view == nullptr || first < 0.0 || !view->CanSpend(first))
        {
            return;
        }
        // Must come before WaitForScreen, which can lead back to WaitForMoney and a new
        // subscription in this same field; a reset afterwards would drop that one.
        _currencyChange.Reset();
        WaitForScreen();
    });
}

void GeneralImprovementsTutorialController::WaitForScreen()
{
    // A screen that closes may have spent the coins: they are looked at again.
    if (_freeScreen.WaitUnlessFree([this]() { WaitForMoney(); }))
    {
        BeginTutorial();
    }
}

// Raises the tutorial-active flag and locks the camera before the overlay appears; the pointing
// itself waits for the overlay's Show callback.
void GeneralImprovementsTutorialController::BeginTutorial()
{
    SetTutorialActive(true);
    RegisterStep(EStep::ImprovesTutorial_Show);
    View()->SetCameraLocked(true);
    View()->Show([this]() {
        Menu::MenuView* menu = Menu::MenuView::Current();
        Game::ScreenView* fishes = FishesScreenView();
        // PointAtMenuButton does the pointing as well as the check. The tab is tested first, so no
        // hand is placed when there is no tab to lead to.
        if (fishes == nullptr || PointAtMenuButton() == nullptr)
        {
            Framework::Log::Error(kLogClass, "No Menu button or fishes tab to lead to");
            return;
        }
        SetTabEnabled(true);
        if (Progress::FishesView* view = Progress::FishesView::Current())
        {
            view->SetEnabled(true);
        }
        // The Menu button opens on the tab shown last: the fishes.
        menu->SetLastTab(_fishesTab);
        // The player's way into the tab does not matter, only that it shows; the subscription is
        // dropped at the first showing, so reopening the tab does not repeat the step.
        _fishesShow = fishes->OnShow().Subscribe([this]() {
            _fishesShow.Reset();
            FishesShown();
        });
    });
}

void GeneralImprovementsTutorialController::FishesShown()
{
    RegisterStep(EStep::ImprovesButton_Press);
    View()->HideUiHand();
    Game::ScreenView* fishes = FishesScreenView();
    if (fishes == nullptr)
    {
        return;
    }
    // The rest needs the screen instance: SetScrolling searches its children, and StoryEnded takes
    // the first fish panel from it.
    fishes->ExecuteWhenScreenIsCreate([this]() {
        const Game::Tutorials::GeneralImprovementsTutorialSettings* settings = Settings();
        auto* module = _generalImprovementsModule.Get();
        Economy::Improvements::GeneralImprovementsController* controller =
            module != nullptr ? module->Controller() : nullptr;
        if (settings == nullptr || controller == nullptr)
        {
            return;
        }
        // From here until Purchased the list does not scroll and the menu cannot be closed, which
        // keeps the panel pointed at in place.
        SetScrolling(FishesScreenView(), false);
        PutMenuButtonBack();
        _hidden.Hide(_hideComponents);
        if (Menu::MenuView* menu = Menu::MenuView::Current())
        {
            menu->SetCloseLocked(true);
        }
        // The list of bought improvements is ignored: a purchase of any of them ends the tutorial,
        // not just the first fish's.
        _purchase = controller->OnImprovementPurchase().Subscribe(
            [this](const std::vector<Economy::Improvements::Improvement*>&) { Purchased(); });
        // The overlay is still up: the story goes over the dimmed tab.
        View()->ShowStory(
            settings->ImproveGeneratorStoryText(), [this]() { StoryEnded(); }, false);
    });
}

void GeneralImprovementsTutorialController::StoryEnded()
{
    const Game::Tutorials::GeneralImprovementsTutorialSettings* settings = Settings();
    Game::ScreenView* fishes = FishesScreenView();
    auto* screen = fishes != nullptr ? fishes->ScreenAs<Progress::FishesScreen>() : nullptr;
    if (settings == nullptr || screen == nullptr)
    {
        return;
    }
    RegisterStep(EStep::IntroduceImproves_Press);
    // Kept as a member because Purchased has to put this same panel back under the overlay's
    // control.
    _improve0Panel = screen->GetImprovePanelAt(0);
    if (Progress::BasicFishPanel* panel = _improve0Panel.Get())
    {
        if (Platform::RectTransform* rect = panel->GetGameObject().GetTransform().AsRect())
        {
            View()->ShowRectTransform(*rect, 0);
        }
        // The panel, its rectangle and its button are each optional; without them the action text
        // is still shown and a purchase still ends the tutorial.
        if (Platform::UI::Button* buy = panel->PurchaseButton())
        {
            View()->ShowUiHand(buy->GetGameObject().GetTransform(), {0.25f, 0.1f, 0.0f}, 90.0f, {1.0f, 1.0f, 1.0f});
        }
    }
    View()->HideStory();
    View()->ShowAction(settings->ImproveGeneratorActionTextKey(), false);
}

// Undoes the earlier stages: the lifted panel, hand, text, overlay, hidden HUD objects, scrolling,
// menu lock and camera.
void GeneralImprovementsTutorialController::Purchased()
{
    // Dropped first, so a further purchase cannot run the clean-up and Complete again.
    _purchase.Reset();
    RegisterStep(EStep::PurchaseImprove_Press);
    SetTabEnabled(true);
    // The lifted panel is returned before the reference to it is cleared below.
    if (Progress::BasicFishPanel* panel = _improve0Panel.Get())
    {
        if (Platform::RectTransform* rect = panel->GetGameObject().GetTransform().AsRect())
        {
            View()->HideRectTransform(*rect);
        }
    }
    _improve0Panel = nullptr;
    View()->HideUiHand();
    View()->HideAction();
    View()->Hide();
    _hidden.Restore();
    SetScrolling(FishesScreenView(), true);
    _currencyChange.Reset();
    SetTutorialActive(false);
    if (Menu::MenuView* menu = Menu::MenuView::Current())
    {
        menu->SetCloseLocked(false);
    }
    View()->Clean();
    // The menu holds its own lock on the tower while it is open; the tutorial's goes now.
    View()->SetCameraLocked(false);
    Complete();
}

// Covers the waits the stages above can be in, including the retry booked for the next frame,
// whose callback uses `this`. It drops waits only and leaves the overlay alone.
void GeneralImprovementsTutorialController::Unsubscribe()
{
    Platform::Engine::Current().GetScheduler().Cancel(_counterRetry);
    _freeScreen.Cancel();
    _currencyChange.Reset();
    _fishesShow.Reset();
    _purchase.Reset();
}

void GeneralImprovementsTutorialController::Deserialize(const Platform::FieldReader& fields)
{
    TutorialController::Deserialize(fields);
    Economy::Improvements::GeneralImprovementsModule* module = nullptr;
    // The reference is set only when the asset was read.
    if (fields.ReadAsset("_generalImprovementsModule", module))
    {
        _generalImprovementsModule = module;
    }
    fields.Read("_fishesTab", _fishesTab);
    fields.Read("_fishesView", _fishesView);
    fields.Read("_hideComponents", _hideComponents);
}

} // namespace Screens::Tutorial
