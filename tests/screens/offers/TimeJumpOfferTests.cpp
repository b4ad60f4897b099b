/*
 * Follows the HUD's time jump offer through its waiting and showing times in a booted game, from
 * the end of the first-time flow over purchases to a restart. Each test boots the game itself,
 * ends the flow by registering its steps, and then runs the clock to just before or just after a
 * change is due. The run times add up from one check to the next, so changing one shifts the
 * checks after it.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateModule.h"
#include "game/state/ShopController.h"
#include "game/state/ShopModule.h"
#include "game/state/ShopSettings.h"
#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/offers/PromotionScreens.h"
#include "screens/offers/TimeJumpOffer.h"
#include "support/HeadlessGame.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Platform::UI::UiTestHooks;
using Screens::Offers::TimeJumpButtonView;
using State = Screens::Offers::TimeJumpButtonView::WaitState;
using Step = Game::FtueStateController::EFirstTimeFlowStep;

constexpr const char* kButton = "HUD/LinksSidePanel/TimeJumpLink";
// The HUD's lengths, in seconds.
constexpr double kAfterFtue = 60.0;
// How long an offer stays up, then the pause before the next one, then the longer pause that
// follows a purchase.
constexpr double kShown = 600.0;
constexpr double kStandard = 900.0;
constexpr double kBought = 1800.0;

class TimeJumpOffer : public testing::Test
{
protected:
    // A helper instead of SetUp, because one test boots twice. It looks the view up anew each
    // time, since the earlier view belonged to the earlier engine.
    void Boot()
    {
        // The offer's timers run in minutes: quarter-second frames follow them to the second,
        // at a fraction of the frames of the game's sixty a second.
        _game.SetFrameStep(0.25);
        _host = _game.Boot();
        ASSERT_TRUE(_host);
        _host->RunFor(1.0);
        _view = _host->GetEngine().FindObjectOfType<TimeJumpButtonView>();
        ASSERT_NE(_view, nullptr);
    }

    static bool Shown()
    {
        const auto node = UiTestHooks::Read(kButton);
        return node.has_value() && node->active;
    }

    static Game::ShopModule& Shop() { return *dynamic_cast<Game::ShopModule*>(Framework::ModulesManager::Get("Shop")); }

    /// Buys the shop's first time jump with pearls given for it.
    static void BuyATimeJump()
    {
        // Takes the first entry of the shop's list, which must therefore not be empty.
        Game::TimeJump& jump = *Shop().Settings()->TimeJumps().front();
        auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
        economy->GetCurrency("Pearls")->Add(1000.0);
        Shop().Controller()->PurchaseTimeJump(jump, 1.0f);
    }

    /// The first-time flow taken to its end, step by step.
    static void FinishTheFlow()
    {
        auto* state = dynamic_cast<Game::GameStateModule*>(Framework::ModulesManager::Get("GameState"));
        ASSERT_NE(state, nullptr);
        Game::FtueStateController& flow = *state->FtueState();
        // Begins after the current step and includes the last one. When the flow is already over,
        // the loop registers nothing and the check below still holds.
        for (int step = static_cast<int>(Game::FtueStateController::CurrentFirstTimeFlowStep()) + 1;
             step <= static_cast<int>(Game::FtueStateController::LastStep());
             ++step)
        {
            flow.RegisterFirstTimeFlowStep(static_cast<Step>(step));
        }
        ASSERT_TRUE(Game::FtueStateController::IsLastStep());
    }

    bool Tap(const std::string& path) { return Testing::HeadlessGame::Tap(*_host, path); }

    Testing::HeadlessGame _game;
    std::unique_ptr<App::GameHost> _host;
    TimeJumpButtonView* _view = nullptr;
};

TEST_F(TimeJumpOffer, FollowsItsTimersFromTheEndOfTheFirstTimeFlow)
{
    Boot();
    ASSERT_FALSE(Game::FtueStateController::IsLastStep()) << "a player still in the first-time flow";
    EXPECT_EQ(_view->State(), State::None);
    BuyATimeJump();
    // Longer than every one of the offer's timers, so a timer started by the purchase would have
    // run out by now.
    _host->RunFor(kBought + 1.0);
    EXPECT_EQ(_view->State(), State::None) << "a purchase during the flow leaves the offer alone";
    EXPECT_FALSE(Shown());

    FinishTheFlow();
    // Stops at 59 s, one second short of the first offer. The next 2 s reach 61 s, so the offer
    // has then been up for about a second.
    _host->RunFor(kAfterFtue - 1.0);
    EXPECT_FALSE(Shown());
    _host->RunFor(2.0);
    ASSERT_TRUE(Shown()) << "the first offer, a minute after the flow";
    EXPECT_EQ(_view->State(), State::Showing);
    EXPECT_EQ(
        UiTestHooks::Read(std::string(kButton) + "/TimeJumpLinkTime")->text,
        Framework::BigNumbersHelper::FormatAsTime(_view->TimerShown().TimeLeft(), true, "s", "m", "h", "d"));

    // The offer ends 660 s after the flow and this reaches 661 s. The pause is then a second old,
    // and a further 901 s bring the next offer.
    _host->RunFor(kShown);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(_view->State(), State::Waiting);
    _host->RunFor(kStandard + 1.0);
    ASSERT_TRUE(Shown()) << "the next offer after the standard pause";

    // Bought from its own popup: gone until the pause after a purchase.
    ASSERT_TRUE(Tap(kButton));
    _host->RunFor(1.0);
    auto* popup = Game::ScreenView::Find("TimeJumpOffer")->ScreenAs<Screens::Offers::PromoteTimeJumpScreen>();
    ASSERT_NE(popup, nullptr);
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    economy->GetCurrency("Pearls")->Add(1000.0);
    // Read right before the purchase with no frame in between, so that ordinary income does not
    // mix into the difference. The tolerance grows with the balance, and its fixed part covers a
    // balance of zero.
    const double coins = economy->GetCurrency("Coins")->Value();
    popup->Purchase();
    EXPECT_NEAR(economy->GetCurrency("Coins")->Value() - coins, popup->TimeJumpPower(), 1e-6 * coins + 1e-6);
    _host->RunFor(1.0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(_view->State(), State::Waiting);
    // Now 902 s after the purchase, past the standard 900 but short of 1800. The next 900 s reach
    // 1802 and bring the offer back.
    _host->RunFor(kStandard + 1.0);
    EXPECT_FALSE(Shown()) << "a purchase waits longer than the standard pause";
    _host->RunFor(kBought - kStandard);
    EXPECT_TRUE(Shown());

    // A purchase in the shop while it shows hides it too.
    BuyATimeJump();
    // No frame runs after the purchase, so the offer has to hide within the purchase call itself.
    EXPECT_FALSE(Shown());
    EXPECT_EQ(_view->State(), State::Waiting);
}

TEST_F(TimeJumpOffer, TheFirstSceneOfARunWithTheFlowOverStartsWithTheStandardPause)
{
    Boot();
    FinishTheFlow();
    Testing::HeadlessGame::Quit(*_host);
    // The old host must go before Boot is called, because the assignment there would create the
    // new host while the old one still existed.
    _host.reset();
    Boot();
    ASSERT_TRUE(Game::FtueStateController::IsLastStep());
    EXPECT_EQ(_view->State(), State::Waiting);
    // About 62 s after the boot, when a flow that had just ended would already have brought the
    // offer. The run below goes on to about 902 s, past the standard pause.
    _host->RunFor(kAfterFtue + 1.0);
    EXPECT_FALSE(Shown());
    _host->RunFor(kStandard - kAfterFtue);
    EXPECT_TRUE(Shown());
}

} // namespace
