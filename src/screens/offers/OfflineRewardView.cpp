/*
 * Turns each offline-income event into either an immediate raise of the coin counter or a popup
 * that waits for its turn. Start reaches Listen as soon as the generators module is initialized.
 * An earning that qualifies is added to a pending time and reward, and InitShow and TryShow then
 * call each other until no screen is open and no tutorial runs. Show passes the sums to the
 * popup's screen and clears them. Until the popup shows, the counter is kept below the currency by
 * the pending reward, because the currency itself already includes it.
 */
#include "screens/offers/OfflineRewardView.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/generators/OfflineGeneratorsController.h"
#include "framework/log/Log.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "screens/offers/OfflineRewardScreen.h"

#include <algorithm>

namespace Screens::Offers {

namespace {
constexpr std::string_view kLogClass = "OfflineRewardView";
}

OfflineRewardView::OfflineRewardView() = default;

OfflineRewardView::~OfflineRewardView() = default;

void OfflineRewardView::Start()
{
    if (Game::ScreenView* view = View())
    {
        // From here on HoldBackOnCounter does nothing, and a TryShow still waiting gives up.
        _viewShow = view->OnShow().Subscribe([this]() { _willBeShow = false; });
        _viewHide = view->OnHide().Subscribe([this]() { _onPopupHidden.Raise(); });
    }
    else
    {
        Framework::Log::Error(kLogClass, "The offline-earnings view has no screen view to open");
    }
    Economy::Generators::GeneratorsModule* module = _generatorsModule.Get();
    if (module == nullptr)
    {
        Framework::Log::Warn(kLogClass, "No generators module: the offline-earnings popup never shows");
        return;
    }
    if (module->IsInitialized())
    {
        Listen();
        return;
    }
    // The module may initialize later than this object starts. The subscription drops itself on
    // the first raise, so Listen runs once.
    _initialize = module->OnInitialize().Subscribe([this]() {
        _initialize.Reset();
        Listen();
    });
}

void OfflineRewardView::Listen()
{
    Economy::Generators::GeneratorsModule* module = _generatorsModule.Get();
    Economy::Generators::OfflineGeneratorsController* offline = module != nullptr ? module->Offline() : nullptr;
    if (offline == nullptr)
    {
        Framework::Log::Warn(kLogClass, "The tower pays no offline income: the popup never shows");
        return;
    }
    _earn = offline->OnOfflineRewardEarn().Subscribe(
        [this](float offlineTime, double offlineReward) { OnOfflineRewardEarn(offlineTime, offlineReward); });
}

void OfflineRewardView::OnOfflineRewardEarn(float offlineTime, double offlineReward)
{
    Economy::Generators::GeneratorsModule* module = _generatorsModule.Get();
    Economy::CurrencyController* collect = module != nullptr ? module->Settings().CollectCurrency() : nullptr;
    Game::CurrencyView* counter = Game::CurrencyView::Of(collect);
    const bool popupOpen = View() != nullptr && View()->IsVisible();
    // Equality counts as short: with a minimum of 60 s, an absence of 60 s only raises the
    // counter, while 61 s leads to the popup.
    if (module == nullptr || offlineTime <= module->Settings().MinOfflineTime() || popupOpen)
    {
        // A short absence (or one that ends while the popup is already up) simply shows on the
        // counter; a counter not started yet shows it when it starts.
        if (counter != nullptr && counter->IsInitialized())
        {
            counter->Add(offlineReward);
        }
        return;
    }
    // A second absence before the popup has shown joins the first.
    _pendingTime += static_cast<double>(offlineTime);
    // For example, 120 s worth 50 and then 300 s worth 80 give a single popup with 420 s and 130.
    _pendingReward += offlineReward;
    _willBeShow = true;
    if (counter != nullptr && !counter->IsInitialized())
    {
        // The counter starts from the currency's value, which already holds the earnings.
        _counterReady = counter->OnCurrencyChange().Subscribe([this]() {
            _counterReady.Reset();
            HoldBackOnCounter();
        });
    }
    // For a counter that has not started this returns without effect, and the subscription above
    // repeats the call once the counter has its value.
    HoldBackOnCounter();
    InitShow();
}

void OfflineRewardView::HoldBackOnCounter()
{
    Economy::Generators::GeneratorsModule* module = _generatorsModule.Get();
    Economy::CurrencyController* collect = module != nullptr ? module->Settings().CollectCurrency() : nullptr;
    Game::CurrencyView* counter = Game::CurrencyView::Of(collect);
    if (counter == nullptr || !counter->IsInitialized() || !_willBeShow)
    {
        return;
    }
    // With a currency of 1000 and 300 pending, the ceiling is 700: a counter at 1000 is lowered by
    // 300, one at 650 is left alone. A second call finds 700, which is not above the ceiling, so
    // repeated calls do not subtract twice.
    const double ceiling = collect->FrameCurrencyValue() - _pendingReward;
    if (counter->FrameCurrencyValue() > ceiling)
    {
        // If the currency has dropped below the pending reward, the ceiling is negative; clamping
        // it to 0 keeps the counter from being pushed below zero.
        counter->Substract(counter->FrameCurrencyValue() - std::max(ceiling, 0.0));
    }
}

void OfflineRewardView::InitShow()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // Every restart first drops the earlier wait and subscriptions, so overlapping calls leave a
    // single path to TryShow.
    scheduler.Cancel(_wait);
    _openScreenHide.Reset();
    _tutorial.Reset();
    const auto& open = Game::ViewManager::CurrentScreens();
    if (!open.empty() && open.front() != nullptr)
    {
        // The first screen opened is the last to close: check again once it has.
        _openScreenHide = open.front()->OnHide().Subscribe([this]() {
            _openScreenHide.Reset();
            InitShow();
        });
        return;
    }
    _wait = scheduler.Delay(
        static_cast<double>(_delay), [this]() { TryShow(); }, this);
}

void OfflineRewardView::TryShow()
{
    _wait = {};
    // The view may have been shown during the delay, which clears the flag and leaves nothing to
    // open.
    if (!_willBeShow)
    {
        return;
    }
    // A screen can open during the delay, so the check from InitShow is repeated here.
    if (!Game::ViewManager::CurrentScreens().empty())
    {
        InitShow();
        return;
    }
    if (Game::GameStateManager::IsTutorialActive())
    {
        _tutorial = Game::GameStateManager::OnTutorialActiveChange().Subscribe([this]() {
            // The event reports a change in either direction, so the state is read again. The way
            // back leads through InitShow, since a screen may have opened by the time the tutorial
            // ends.
            if (!Game::GameStateManager::IsTutorialActive())
            {
                _tutorial.Reset();
                InitShow();
            }
        });
        return;
    }
    Show();
}

void OfflineRewardView::Show()
{
    Game::ScreenView* view = View();
    if (view == nullptr)
    {
        _willBeShow = false;
        // Listeners waiting for the popup to go away are still told, although it never appeared.
        _onPopupHidden.Raise();
        return;
    }
    // Must run before the pending reward is zeroed: the ceiling is computed from it.
    HoldBackOnCounter();
    const double time = _pendingTime;
    const double reward = _pendingReward;
    // Cleared once copied, so that a later absence starts its own sum instead of including this
    // one.
    _pendingTime = 0.0;
    _pendingReward = 0.0;
    // The callback checks this reference instead of using a raw pointer. The time and reward are
    // captured by value, so the screen receives them even if this object is gone.
    Platform::Ref<OfflineRewardView> self(this);
    view->Show<OfflineRewardScreen>([self, time, reward](OfflineRewardScreen& screen) {
        if (OfflineRewardView* context = self.Get())
        {
            screen.Setup(*context);
        }
        screen.Setup(time, reward);
    });
}

Game::ScreenView* OfflineRewardView::View() const
{
    return GetGameObject().GetComponent<Game::ScreenView>();
}

void OfflineRewardView::OnDestroy()
{
    _initialize.Reset();
    _earn.Reset();
    _openScreenHide.Reset();
    _tutorial.Reset();
    _counterReady.Reset();
    _viewShow.Reset();
    _viewHide.Reset();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_wait);
    }
    Game::IOfflineRewardView::OnDestroy();
}

void OfflineRewardView::Deserialize(const Platform::FieldReader& fields)
{
    Game::IOfflineRewardView::Deserialize(fields);
    Economy::Generators::GeneratorsModule* generators = nullptr;
    if (fields.ReadAsset("_generatorsModule", generators))
    {
        _generatorsModule = generators;
    }
    fields.Read("_delay", _delay);
}

} // namespace Screens::Offers
