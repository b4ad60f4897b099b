/*
 * Checks which promotion comes up at which moment, first on a bare PromotionsSchedule fed with
 * hand-written clock times, then in whole booted games. A promotion returned by Choose restarts
 * waits inside the schedule, so the calls within one test build on each other and must keep their
 * order and times. The game tests report missing coins or click a floor's buy button, run frames
 * so that a popup can appear, and then act on that popup. They also set static game flags, which
 * they put back before the next test.
 */
#include "app/GameHost.h"
#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/IPromotions.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/GameStateManager.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/offers/PromotionScreens.h"
#include "screens/offers/PromotionsView.h"
#include "support/HeadlessGame.h"

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Screens::Offers::EPromotion;
using Screens::Offers::PromotionsSchedule;

// Starts a test with every condition met. Each test then clears what it does not want, so a result
// of None comes from the waits or from a flag cleared in that same test.
PromotionsSchedule::Conditions Everything()
{
    PromotionsSchedule::Conditions all;
    all.network = true;
    all.deal = true;
    all.temporaryBoost = true;
    all.timeJump = true;
    return all;
}

TEST(PromotionsSchedule, ABoostAt100SecondsAndNothingTenSecondsLater)
{
    PromotionsSchedule schedule;
    schedule.Init(0.0, 0.0, 0.0, 0.0);
    auto all = Everything();
    // The deal waits for 120 s, the boost only 30 s.
    EXPECT_EQ(schedule.Choose(100.0, all).kind, EPromotion::TemporaryBoost);
    // At 110 s nothing is ready: the deal opens at 120 s, and the boost chosen at 100 s is held
    // back until 190 s.
    EXPECT_EQ(schedule.Choose(110.0, all).kind, EPromotion::None) << "the boost waits 90 s, the jump 180 s";
    EXPECT_EQ(schedule.Choose(121.0, all).kind, EPromotion::Deal);
    // The deal at 121 s restarts the boost's wait of 90 s, which moves it from 190 s to 211 s. So
    // 200 s gives nothing, although 100 s have passed since the last boost, and 212 s gives the
    // boost.
    EXPECT_EQ(schedule.Choose(200.0, all).kind, EPromotion::None) << "a deal holds back the other kinds too";
    EXPECT_EQ(schedule.Choose(212.0, all).kind, EPromotion::TemporaryBoost);
}

TEST(PromotionsSchedule, TheFirstPromotionIsNormalAndTheOfferFollowsItsDelay)
{
    PromotionsSchedule schedule;
    // A zero offer time means that no offer is pending: the first deal at 130 s comes out as a
    // normal one, although 130 is past 0.
    schedule.Init(0.0, 0.0, 0.0, 0.0);
    auto deals = Everything();
    deals.temporaryBoost = false;
    deals.timeJump = false;
    const auto first = schedule.Choose(130.0, deals);
    EXPECT_EQ(first.kind, EPromotion::Deal);
    EXPECT_FALSE(first.offer);
    // The first normal deal sets the offer's due time 600 s ahead, 130 + 600 = 730.
    EXPECT_DOUBLE_EQ(schedule.NextDealOfferTime(), 730.0);
    // This call counts as a shown deal as well, 370 s after the one at 130 s. It moves the last
    // deal to 500 s, and the two calls below measure from there.
    EXPECT_FALSE(schedule.Choose(500.0, deals).offer) << "the offer is not due yet";
    // The wait has to be exceeded, not just reached: 800 - 500 is exactly 300 and still gives
    // nothing, while 801 passes.
    EXPECT_EQ(schedule.Choose(800.0, deals).kind, EPromotion::None) << "300 s after the last deal";
    const auto offer = schedule.Choose(801.0, deals);
    EXPECT_TRUE(offer.offer);
    // An offer that was shown is put off by six hours, counted from the moment of showing and not
    // from the 730 s at which it was due.
    EXPECT_DOUBLE_EQ(schedule.NextDealOfferTime(), 801.0 + 21600.0);
}

TEST(PromotionsSchedule, WithoutNetworkNoBoostButStillADueDeal)
{
    PromotionsSchedule schedule;
    schedule.Init(0.0, 0.0, 0.0, 0.0);
    auto offline = Everything();
    offline.network = false;
    offline.timeJump = false;
    // At 100 s the boost has waited long enough but needs the network, the time jump is switched
    // off and the deal is not due before 120 s. The deal at 130 s shows that it does not depend on
    // the network.
    EXPECT_EQ(schedule.Choose(100.0, offline).kind, EPromotion::None);
    EXPECT_EQ(schedule.Choose(130.0, offline).kind, EPromotion::Deal);
}

TEST(PromotionsSchedule, AnOfferCarriedOverARestartIsShownOnceDue)
{
    PromotionsSchedule schedule;
    // The run starts at 1000 s with a boost offer due at 1010 s, as if kept from an earlier run.
    // The waits count from the start, so 1040 s is 40 s in and past the boost's first 30 s.
    schedule.Init(1000.0, 0.0, 1010.0, 0.0);
    auto boost = Everything();
    boost.deal = false;
    const auto choice = schedule.Choose(1040.0, boost);
    EXPECT_EQ(choice.kind, EPromotion::TemporaryBoost);
    // A due time that was carried over makes even the first promotion of a run an offer. The next
    // one follows 1800 s after the showing, at 2840 s.
    EXPECT_TRUE(choice.offer);
    EXPECT_DOUBLE_EQ(schedule.NextTemporaryBoostOfferTime(), 1040.0 + 1800.0);
}

TEST(PromotionsSchedule, TheShortestTimeJumpThatCoversTheShortfall)
{
    const std::vector<int> times{1800, 3600, 7200};
    const std::map<int, double> income{{1800, 500.0}, {3600, 1000.0}, {7200, 2000.0}};
    auto incomeOf = [&income](int seconds) {
        // A length that is missing from the map throws here, so the keys must match the entries of
        // times.
        return income.at(seconds);
    };
    auto incomeScaled = [](int seconds) {
        return seconds / 3.6;
    };
    // The result is an index into times, not a length. Half an hour earns 500, less than the 900
    // needed, and an hour earns 1000, so index 1 is chosen.
    EXPECT_EQ(PromotionsSchedule::ChooseTimeJump(times, incomeOf, 900.0, 1.0), 1);
    // The last argument multiplies the income: 1800 / 3.6 = 500, doubled to 1000, already covers
    // 900 at index 0.
    EXPECT_EQ(PromotionsSchedule::ChooseTimeJump(times, incomeScaled, 900.0, 2.0), 0) << "the offer doubles it";
    EXPECT_EQ(PromotionsSchedule::ChooseTimeJump(times, incomeOf, 5000.0, 1.0), 2) << "none covers it: the last";
    // With no time jumps there is no last one to fall back on, so the answer is -1.
    EXPECT_EQ(PromotionsSchedule::ChooseTimeJump({}, incomeOf, 5000.0, 1.0), -1);
}

// The whole game: a tank the coins cannot pay promotes the boost once it is due, and its video
// starts a boost.
TEST(Promotions, ARefusedPurchasePromotesTheBoostWhoseVideoStartsIt)
{
    Testing::HeadlessGame game;
    // The host is declared after the game and is therefore destroyed before it.
    auto host = game.Boot();
    ASSERT_TRUE(host);
    auto* promotions = dynamic_cast<Screens::Offers::PromotionsView*>(Game::IPromotions::Current());
    ASSERT_NE(promotions, nullptr);
    host->RunFor(2.0);
    ASSERT_TRUE(promotions->IsInitialized());
    Game::ScreenView* popup = Game::ScreenView::Find("PromoteTemporaryBoost");
    ASSERT_NE(popup, nullptr);

    promotions->NotEnoughSoftCurrency(50.0);
    host->RunFor(0.5);
    EXPECT_FALSE(popup->IsVisible()) << "the boost waits 30 s after the start";

    Game::GameStateManager::SetIsTutorialActive(true);
    // This brings the run past the 30 s start wait, so the tutorial flag is what keeps the popup
    // away in the next check. The same call succeeds once the flag is cleared.
    host->RunFor(30.0);
    promotions->NotEnoughSoftCurrency(50.0);
    host->RunFor(0.5);
    EXPECT_FALSE(popup->IsVisible()) << "nothing during a tutorial";
    Game::GameStateManager::SetIsTutorialActive(false);

    promotions->NotEnoughSoftCurrency(50.0);
    host->RunFor(0.6);
    ASSERT_TRUE(popup->IsVisible());
    auto* screen = popup->ScreenAs<Screens::Offers::PromoteTemporaryBoostScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->Offer()) << "the first boost promotion is the normal one";
    const std::string panel = "Screens/PromoteTemporaryBoostView/PromoteTemporaryBoost/Panel";
    // Any answer but NotFound will do here. That the video really ran is proved below by the
    // active boost.
    EXPECT_NE(Platform::UI::UiTestHooks::Click(panel + "/Watch"), Platform::UI::EClickResult::NotFound);
    host->RunFor(20.0);
    EXPECT_FALSE(popup->IsVisible());
    auto* boost = dynamic_cast<Economy::Boost::TemporaryBoostModule*>(Framework::ModulesManager::Get("TemporaryBoost"));
    ASSERT_NE(boost, nullptr);
    EXPECT_TRUE(boost->Controller()->IsBoostActive());

    promotions->NotEnoughSoftCurrency(50.0);
    host->RunFor(0.5);
    EXPECT_FALSE(popup->IsVisible()) << "no boost promoted while one runs";
}

// A player without adverts is promoted the time jump: bought once, it pays its coins and takes
// its pearls once, however often the button is pressed.
TEST(Promotions, TheTimeJumpIsBoughtOncePerPromotion)
{
    Testing::HeadlessGame game;
    auto host = game.Boot();
    ASSERT_TRUE(host);
    Game::GameStateManager::SetNoAds(true);

    // The flag is the process's: the next tests play with adverts again.
    struct AdvertsBack
    {
        // The reset sits in a destructor because a failing ASSERT_ returns from the test at once
        // and would skip a plain call at its end.
        ~AdvertsBack() { Game::GameStateManager::SetNoAds(false); }
    } advertsBack;

    auto* promotions = dynamic_cast<Screens::Offers::PromotionsView*>(Game::IPromotions::Current());
    ASSERT_NE(promotions, nullptr);
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    ASSERT_NE(economy, nullptr);
    Economy::CurrencyController* pearls = economy->GetCurrency("Pearls");
    Economy::CurrencyController* coins = economy->GetCurrency("Coins");
    // Enough pearls for several jumps of 10 each, so a second purchase could not fail merely for
    // lack of pearls.
    pearls->Add(100.0);
    // By 61 s the boost's 30 s start wait is over too, so its absence is down to the adverts being
    // off and not to the timing.
    host->RunFor(61.0);

    promotions->NotEnoughSoftCurrency(50.0);
    host->RunFor(0.6);
    Game::ScreenView* popup = Game::ScreenView::Find("PromoteTimeJump");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsVisible()) << "no boost without adverts: the time jump instead";
    auto* screen = popup->ScreenAs<Screens::Offers::PromoteTimeJumpScreen>();
    ASSERT_NE(screen, nullptr);
    const double pearlsBefore = pearls->Value();
    const double coinsBefore = coins->Value();
    // Both calls come before another frame runs, while the popup is still up, like two quick
    // presses. A second charge would make the amount paid 20 instead of 10.
    screen->Purchase();
    screen->Purchase();
    host->RunFor(1.0);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_LT(pearls->Value(), pearlsBefore);
    const double paid = pearlsBefore - pearls->Value();
    EXPECT_DOUBLE_EQ(paid, 10.0) << "one hour's jump, paid once";
    EXPECT_GE(coins->Value(), coinsBefore);
}

// A player's tap on a floor whose price is out of reach is refused, and promotes the boost.
TEST(Promotions, ATapOnAFloorOutOfReachPromotesTheBoost)
{
    Testing::HeadlessGame game;
    auto host = game.Boot();
    ASSERT_TRUE(host);
    // Runs past the boost's 30 s start wait, so that the tap below can promote it straight away.
    host->RunFor(31.0);
    Game::ScreenView* popup = Game::ScreenView::Find("PromoteTemporaryBoost");
    ASSERT_NE(popup, nullptr);
    // The goldfish bowl costs 60 coins; a new player has 10. The switched-off button still answers.
    EXPECT_EQ(
        Platform::UI::UiTestHooks::Click("Floor1_Goldfish/ClosedPanel/BuyButton"),
        Platform::UI::EClickResult::Disabled);
    host->RunFor(0.6);
    EXPECT_TRUE(popup->IsVisible());
}

} // namespace
