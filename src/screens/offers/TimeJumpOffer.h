#pragma once

#include "framework/timers/CountdownTimer.h"
#include "framework/update/UpdateManager.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "screens/offers/UpdateListing.h"
#include "toolkit/behaviours/Behaviours.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::UI {
class Label;
}

namespace Game {
class GameStateModule;
class ShopModule;
class TimeJump;
} // namespace Game

namespace Screens::Offers {

/// The HUD's time-jump offer: a button that comes and goes on four timers and opens the offer
/// popup (the promotion popup's look under a title of its own) on one time jump of the shop. After the first-time
/// flow the first offer waits "_afterFtueDelay"; a shown button stays "_shownDuration" with its
/// time left on it; between offers it waits "_standardDelay", and after any time jump bought
/// (once the flow is over) "_boughtDelay". The first scene of a run with the flow already over
/// starts with the standard pause, every later scene of the run with the after-flow one.
/// Fields: "_gameStateModule", "_shopModule" (assets), "_timeJump" (the offered jump's key),
/// the four delays in seconds, "_button" (the button's object), "_timer" (its label) and
/// "_popup" (the popup's template, "TimeJumpOffer"); the button binds to
/// "TimeJumpButtonView.OpenOffer". Its text is written every frame only while it is shown.
/// Main thread only.
class TimeJumpButtonView final : public Toolkit::UiBehaviour, public Framework::IUpdatable
{
public:
    enum class WaitState : int
    {
        None = 0,
        Waiting = 1,
        Showing = 2,
    };

    TimeJumpButtonView();
    ~TimeJumpButtonView() override;
    TimeJumpButtonView(const TimeJumpButtonView&) = delete;
    TimeJumpButtonView& operator=(const TimeJumpButtonView&) = delete;

    /// Hides the offer and waits the standard pause (nothing while already waiting).
    void InitWait();
    /// Shows the button for its time (nothing while shown).
    void Show();
    /// The first-time flow has just ended: the first offer after it.
    void InitWaitFTUE();
    /// A time jump was bought somewhere: once the flow is over, the offer hides and waits the
    /// pause after a purchase.
    void CheckPurchasedCurrentTimeJump(Game::TimeJump& timeJump, float multiplier);
    /// The button: the offer popup on the offered jump.
    void OpenOffer();

    WaitState State() const { return _waitState; }

    const Framework::CountdownTimer& TimerShown() const { return *_timerShown; }

    /// The button is shown.
    bool IsVisible() const;

    void OnUpdate() override;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CheckShopModuleInitializated();
    void CheckTutorialInitialized();
    void ShowButton();
    void HideButton();
    void SetUpdating(bool updating);
    void WriteTimer();
    void StopAll();

    Platform::Ref<Game::GameStateModule> _gameStateModule;
    Platform::Ref<Game::ShopModule> _shopModule;
    std::string _timeJump;
    int _afterFtueDelay = 60;
    int _shownDuration = 600;
    int _standardDelay = 900;
    int _boughtDelay = 1800;
    Platform::ObjectRef _button;
    Platform::ComponentRef<Platform::UI::Label> _timer;
    std::string _popup = "TimeJumpOffer";

    // Made with the template's lengths when the view starts.
    std::unique_ptr<Framework::CountdownTimer> _timerAfterFTUE;
    std::unique_ptr<Framework::CountdownTimer> _timerShown;
    std::unique_ptr<Framework::CountdownTimer> _timerStandardDelay;
    std::unique_ptr<Framework::CountdownTimer> _timerBoughtDelay;
    WaitState _waitState = WaitState::None;
    UpdateListing _listing;
    std::string _shownText;
    Platform::Subscription _afterFtueEnd;
    Platform::Subscription _shownEnd;
    Platform::Subscription _standardEnd;
    Platform::Subscription _boughtEnd;
    Platform::Subscription _shopInitialize;
    Platform::Subscription _gameStateInitialize;
    Platform::Subscription _purchase;
    Platform::Subscription _lastStep;

    /// The engine (one run of the game) that has already had a scene check the first-time flow.
    static uint64_t s_checkedFtueRun;
};

} // namespace Screens::Offers
