#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/time/Scheduler.h"

#include <string>

namespace Economy {
class CurrencyController;
}

namespace Economy::Improvements {
class GeneralImprovementsModule;
class Improvement;
} // namespace Economy::Improvements

namespace Game {
class CurrencyView;
class ScreenView;
class WeeklySpecialFishesModule;
} // namespace Game

namespace Engagement::RewardedActions {
class TimerActionRewardedModule;
}

namespace Screens::Progress {

/// The scene's side of the fishes tab, on the tab's screen view: it outlives the tab screen and
/// keeps what the HUD's notify badge and the improvements tutorial read: whether the tab's
/// buttons work (`Enabled`), whether the first improvement on offer is affordable, the last one
/// affordable on its own, the one the player had already seen when the tab last closed, and what
/// the buy-all button would pay. It follows the HUD counter of the improvements' currency.
/// Fields: "_improveGeneratorsModule", "_weeklySpecialFishesModule", "_watchVideoRewardedModule"
/// (module keys), "_fishInfoView" (the fish popup's template key). Code finds it with
/// `FishesView::Current()`. Main thread only.
class FishesView final : public Platform::Component
{
public:
    /// The fishes tab of the running scene, or null.
    static FishesView* Current() { return s_current; }

    bool Enabled() const { return _enabled; }

    /// Switches the tab's buttons; a change recomputes the buy-all state at once.
    void SetEnabled(bool enabled);

    bool CanPurchase() const { return _canPurchase; }

    int LastAffordableImproveGlobalIndex() const { return _lastAffordableImproveGlobalIndex; }

    int NewImproveGlobalIndex() const { return _newImproveGlobalIndex; }

    double PurchaseAllImprovesCost() const { return _purchaseAllImprovesCost; }

    /// The badge's rule: affordable improvements the player had not seen when the tab last closed.
    bool HasNewAffordableImprovements() const
    {
        return _enabled && _newImproveGlobalIndex < _lastAffordableImproveGlobalIndex;
    }

    Platform::Sink<> OnEnableChange() { return Platform::Sink<>(_onEnableChange); }

    Platform::Sink<> OnCanPurchaseChange() { return Platform::Sink<>(_onCanPurchaseChange); }

    Platform::Sink<> OnLastAffordableImproveChange() { return Platform::Sink<>(_onLastAffordableImproveChange); }

    Platform::Sink<> OnPurchaseAllImprovesCostChange() { return Platform::Sink<>(_onPurchaseAllImprovesCostChange); }

    /// Raised once the tab has closed (after the seen index moved on).
    Platform::Sink<> OnHide() { return Platform::Sink<>(_onHide); }

    Economy::Improvements::GeneralImprovementsModule* ImprovementsModule() const;
    Game::WeeklySpecialFishesModule* WeeklySpecialFishesModule() const;
    Engagement::RewardedActions::TimerActionRewardedModule* WatchVideoRewardedModule() const;
    /// The improvements' currency, or null.
    Economy::CurrencyController* PurchaseCurrency() const;
    /// Its HUD counter, or null before the HUD has set it up.
    Game::CurrencyView* PurchaseCurrencyView() const;
    /// The tab's own view in the screens list.
    Game::ScreenView* View() const;

    const std::string& FishInfoView() const { return _fishInfoView; }

    /// Affordable on the HUD counter and in the currency's working value, so that two purchases
    /// in one frame cannot both spend the same coins.
    bool CanSpend(double amount) const;

    /// Opens the menu on the fishes tab.
    void Show();

    /// Recomputes the buy-all state from the offer and the counter.
    void SetImproveAllValues();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Attach();
    void HookCounter();
    void ScreenHidden();

    std::string _improveGeneratorsModule = "GeneralImprovements";
    std::string _weeklySpecialFishesModule = "WeeklySpecialFishes";
    std::string _watchVideoRewardedModule = "WatchVideosReward";
    std::string _fishInfoView = "FishInfo";
    bool _enabled = true;
    bool _canPurchase = false;
    int _lastAffordableImproveGlobalIndex = -1;
    int _newImproveGlobalIndex = -1;
    double _purchaseAllImprovesCost = 0.0;
    int _counterTries = 0;
    Platform::Subscription _moduleInit;
    Platform::Subscription _counterChange;
    Platform::Subscription _screenHide;
    Platform::ScheduleHandle _retry;
    Platform::Event<> _onEnableChange;
    Platform::Event<> _onCanPurchaseChange;
    Platform::Event<> _onLastAffordableImproveChange;
    Platform::Event<> _onPurchaseAllImprovesCostChange;
    Platform::Event<> _onHide;

    static inline FishesView* s_current = nullptr;
};

} // namespace Screens::Progress
