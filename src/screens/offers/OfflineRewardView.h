#pragma once

#include "game/scene/screens/IOfflineRewardView.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/time/Scheduler.h"

namespace Economy::Generators {
class GeneratorsModule;
}

namespace Game {
class ScreenView;
}

namespace Screens::Offers {

/// Sits on the offline-earnings popup's view in the main scene. It listens to the tower's offline
/// income and, for an absence longer than the tower's `MinOfflineTime`, opens the popup once no
/// other screen is open and no tutorial runs (checked again "_delay" seconds after the last screen
/// has closed); a shorter absence only raises the coin counter. While the popup is due, the coin
/// counter holds back what it will fly in. Fields: "_generatorsModule" (module key), "_delay"
/// (seconds, 0.15). Main thread only.
class OfflineRewardView final : public Game::IOfflineRewardView
{
public:
    OfflineRewardView();
    ~OfflineRewardView() override;
    OfflineRewardView(const OfflineRewardView&) = delete;
    OfflineRewardView& operator=(const OfflineRewardView&) = delete;

    bool WillBeShow() const override { return _willBeShow; }

    Platform::Sink<> OnPopupHidden() override { return Platform::Sink<>(_onPopupHidden); }

    Economy::Generators::GeneratorsModule* Generators() const { return _generatorsModule.Get(); }

    /// What the tower earned while the player was away: shows the popup or raises the counter.
    void OnOfflineRewardEarn(float offlineTime, double offlineReward);

    /// Waits for the open screens and the tutorial, then shows the popup.
    void InitShow();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Listen();
    void TryShow();
    void Show();
    Game::ScreenView* View() const;
    /// Keeps the coin counter below the currency by what the popup has yet to fly in.
    void HoldBackOnCounter();

    Platform::Ref<Economy::Generators::GeneratorsModule> _generatorsModule;
    float _delay = 0.15f;
    bool _willBeShow = false;
    double _pendingTime = 0.0;
    double _pendingReward = 0.0;
    Platform::Event<> _onPopupHidden;
    Platform::Subscription _initialize;
    Platform::Subscription _earn;
    Platform::Subscription _openScreenHide;
    Platform::Subscription _tutorial;
    Platform::Subscription _counterReady;
    Platform::Subscription _viewShow;
    Platform::Subscription _viewHide;
    Platform::ScheduleHandle _wait;
};

} // namespace Screens::Offers
