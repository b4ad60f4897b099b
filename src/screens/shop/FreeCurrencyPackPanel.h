#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"

namespace Engagement::RewardedActions {
class TimerActionRewardedController;
}

namespace Platform::UI {
class Button;
class Label;
} // namespace Platform::UI

namespace Toolkit {
class ShineEffect;
}

namespace Screens::Shop {

class ShopScreen;

/// The shop's free pack of pearls: "Store_Free" with its notify badge while it can be taken,
/// else the time to its refill, counted down every 0.1 s. Fields: "_takeRewardButton",
/// "_takeRewardButtonText", "_infoText", "_notifyIcon", "_shine" (the `ShineEffect` that sparkles
/// over the pack while it can be taken).
class FreeCurrencyPackPanel final : public Platform::Component
{
public:
    static constexpr float kWaitingFontSize = 40.0f;
    static constexpr float kFreeFontSize = 60.0f;

    void Setup(ShopScreen& screen);

    /// The button: takes the pack.
    void TakeReward();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    Engagement::RewardedActions::TimerActionRewardedController* Controller() const;
    void ShowFree();
    void StartWaiting(float fontSize);
    void CheckTimeLeft();

    Platform::Ref<ShopScreen> _screen;
    Game::ComponentLink<Platform::UI::Button> _takeRewardButton;
    Game::ComponentLink<Platform::UI::Label> _takeRewardButtonText;
    Game::ComponentLink<Platform::UI::Label> _infoText;
    Game::ComponentLink<Platform::Transform> _notifyIcon;
    Platform::ComponentRef<Toolkit::ShineEffect> _shine;
    Platform::ScheduleHandle _timerRoutine;
    Platform::Subscription _refresh;
};

} // namespace Screens::Shop
