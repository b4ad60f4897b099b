/*
 * Works out which improvements on offer the player's coins cover and tells listeners when the
 * answer changes. Start waits for the improvements module and Attach for the HUD counter; from
 * then on a counter change runs SetImproveAllValues, which compares fresh results with the stored
 * ones and raises an event just for those that differ. Closing the tab marks the last affordable
 * improvement as seen. Modules are looked up by key at each use, so no pointer to them is kept
 * here.
 */
#include "screens/progress/FishesView.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/Improvement.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/fishes/WeeklySpecialFishesModule.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "screens/menu/MenuView.h"

namespace Screens::Progress {

namespace {
/// The HUD sets its counters up while the scene starts; the tab waits for them a few frames.
constexpr int kCounterTries = 120;

template <typename T>
T* FindModule(const std::string& key)
{
    // A missing module and one of another type both come out as null, so callers have one case to
    // check.
    return dynamic_cast<T*>(Framework::ModulesManager::Get(key));
}
} // namespace

Economy::Improvements::GeneralImprovementsModule* FishesView::ImprovementsModule() const
{
    return FindModule<Economy::Improvements::GeneralImprovementsModule>(_improveGeneratorsModule);
}

Game::WeeklySpecialFishesModule* FishesView::WeeklySpecialFishesModule() const
{
    return FindModule<Game::WeeklySpecialFishesModule>(_weeklySpecialFishesModule);
}

Engagement::RewardedActions::TimerActionRewardedModule* FishesView::WatchVideoRewardedModule() const
{
    return FindModule<Engagement::RewardedActions::TimerActionRewardedModule>(_watchVideoRewardedModule);
}

Economy::CurrencyController* FishesView::PurchaseCurrency() const
{
    const auto* module = ImprovementsModule();
    return module != nullptr ? module->PurchaseCurrency() : nullptr;
}

Game::CurrencyView* FishesView::PurchaseCurrencyView() const
{
    return Game::CurrencyView::Of(PurchaseCurrency());
}

Game::ScreenView* FishesView::View() const
{
    return GetGameObject().GetComponent<Game::ScreenView>();
}

bool FishesView::CanSpend(double amount) const
{
    const Game::CurrencyView* counter = PurchaseCurrencyView();
    const Economy::CurrencyController* currency = PurchaseCurrency();
    // A missing counter or currency counts as not affordable, so before the HUD is set up nothing
    // can be bought.
    return counter != nullptr && currency != nullptr && counter->CanSpend(amount) && currency->CanAfford(amount);
}

void FishesView::SetEnabled(bool enabled)
{
    if (enabled == _enabled)
    {
        return;
    }
    _enabled = enabled;
    // Has to follow the store of the flag: switching on recomputes values that went stale
    // meanwhile, while switching off returns at once there and leaves the last values standing.
    SetImproveAllValues();
    _onEnableChange.Raise();
}

void FishesView::Show()
{
    if (Menu::MenuView* menu = Menu::MenuView::Current())
    {
        menu->ShowTab("Fishes");
    }
}

void FishesView::SetImproveAllValues()
{
    if (!_enabled)
    {
        return;
    }
    const auto* module = ImprovementsModule();
    const auto* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller == nullptr || controller->CurrentImprovements().empty())
    {
        return;
    }
    const auto& list = controller->CurrentImprovements();
    // Stays the head's own price when the head is too dear, so there is still a price to show.
    double cost = list.front()->PurchaseCost();
    const bool canPurchase = CanSpend(cost);
    if (canPurchase != _canPurchase)
    {
        _canPurchase = canPurchase;
        // Goes out before the index and the cost are worked out, so its handlers still read the
        // previous ones.
        _onCanPurchaseChange.Raise();
    }
    if (_canPurchase)
    {
        // The run the buy-all button pays for adds what fits after the head; an improvement too
        // dear on its own is passed over without ending the run, as the badge counts every
        // improvement the player could buy by itself.
        int index = list.front()->GlobalIndex();
        bool run = true;
        // With 100 coins and costs of 40, 30, 50 and 20 the sum goes 40, 70, and 120 would be too
        // much, so the run ends at a cost of 70; the index still moves on to the fourth, which is
        // affordable alone.
        for (size_t i = 1; i < list.size(); i++)
        {
            const double own = list[i]->PurchaseCost();
            if (!CanSpend(own))
            {
                continue;
            }
            index = list[i]->GlobalIndex();
            if (run)
            {
                if (CanSpend(cost + own))
                {
                    cost += own;
                }
                else
                {
                    run = false;
                }
            }
        }
        if (index != _lastAffordableImproveGlobalIndex)
        {
            _lastAffordableImproveGlobalIndex = index;
            _onLastAffordableImproveChange.Raise();
        }
    }
    else if (_lastAffordableImproveGlobalIndex != -1)
    {
        _lastAffordableImproveGlobalIndex = -1;
        _onLastAffordableImproveChange.Raise();
    }
    if (cost != _purchaseAllImprovesCost)
    {
        _purchaseAllImprovesCost = cost;
        _onPurchaseAllImprovesCostChange.Raise();
    }
}

void FishesView::Awake()
{
    s_current = this;
}

void FishesView::Start()
{
    if (Game::ScreenView* view = View())
    {
        _screenHide = view->OnHide().Subscribe([this]() { ScreenHidden(); });
    }
    auto* module = ImprovementsModule();
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        Attach();
        return;
    }
    _moduleInit = module->OnInitialize().Subscribe([this]() {
        _moduleInit.Reset();
        Attach();
    });
}

void FishesView::Attach()
{
    // Tries again on up to 120 later frames, then goes on without a counter; HookCounter does
    // nothing in that case and the head counts as too dear.
    if (PurchaseCurrencyView() == nullptr && _counterTries++ < kCounterTries)
    {
        _retry = Platform::Engine::Current().GetScheduler().NextFrame([this]() { Attach(); }, this);
        return;
    }
    HookCounter();
    SetImproveAllValues();
}

void FishesView::HookCounter()
{
    if (Game::CurrencyView* counter = PurchaseCurrencyView())
    {
        _counterChange = counter->OnCurrencyChange().Subscribe([this]() { SetImproveAllValues(); });
    }
}

void FishesView::ScreenHidden()
{
    // The seen index moves up and not back: with 4 seen and 7 affordable it becomes 7, and if
    // spending coins later lowers the affordable one to 5, the badge stays off until an
    // improvement beyond 7 is affordable.
    if (_newImproveGlobalIndex < _lastAffordableImproveGlobalIndex)
    {
        _newImproveGlobalIndex = _lastAffordableImproveGlobalIndex;
    }
    _onHide.Raise();
}

void FishesView::OnDestroy()
{
    // Another view may have registered itself in Awake before this one goes; its entry must stay.
    if (s_current == this)
    {
        s_current = nullptr;
    }
    _moduleInit.Reset();
    _counterChange.Reset();
    _screenHide.Reset();
    // The waiting callback holds this pointer, so it must not run once the view is gone.
    Platform::Engine::Current().GetScheduler().Cancel(_retry);
}

void FishesView::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_improveGeneratorsModule", _improveGeneratorsModule);
    fields.Read("_weeklySpecialFishesModule", _weeklySpecialFishesModule);
    fields.Read("_watchVideoRewardedModule", _watchVideoRewardedModule);
    fields.Read("_fishInfoView", _fishInfoView);
}

} // namespace Screens::Progress
