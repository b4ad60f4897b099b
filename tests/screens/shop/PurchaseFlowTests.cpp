/*
 * Drives purchases through a headless game against a simulated store and checks what the player is
 * shown, what is granted and what survives a restart. The offer tests share one path: a
 * ShopTestGame, optionally given the store's behaviour as JSON, boots a host; an offer is opened
 * and its buy button tapped; game time then runs before balances and screens are read. Time passes
 * in RunFor and Step, so a check placed straight after a tap sees the purchase still in flight.
 * Restart checks quit and release the host, then boot another from the same ShopTestGame, which
 * carries the saved state across.
 */
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/TimeJump.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "screens/shop/ConfirmPurchaseScreen.h"
#include "screens/shop/InAppPurchaseView.h"
#include "screens/shop/NoHardCurrencyScreen.h"
#include "screens/shop/NoSpinWheelTicketsScreen.h"
#include "screens/shop/PurchaseButton.h"
#include "screens/shop/ShopTestGame.h"
#include "screens/store/RewardScreen.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesSettings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Game::ViewManager;
using Platform::UI::EClickResult;
using Screens::Shop::InAppPurchaseView;
using Screens::Shop::NoHardCurrencyScreen;
using Testing::ShopTestGame;

// Widget paths are built by appending a child's name to these prefixes, so the trailing slash has
// to stay.
constexpr const char* kOffer = "NoHardCurrencyView/NoHardCurrency/Panel/";
constexpr const char* kResponse = "InAppPurchaseResponseView/InAppPurchaseResponse/Panel/";

TEST(PurchaseButton, RoundsTheOffPercentageToItsStepWithHalvesToEven)
{
    // 33 percent is 6.6 steps of 5, which rounds to 7 steps and gives 35.
    EXPECT_EQ(Screens::Shop::PurchaseButton::GetRoundedPercent(0.33f), 35);
    // 12.5 percent is exactly 2.5 steps of 5. The half goes to the even 2, so the result is 10;
    // rounding halves up would give 15. The next line is the opposite case: 7.5 steps go up to the
    // even 8, which is 40.
    EXPECT_EQ(Screens::Shop::PurchaseButton::GetRoundedPercent(0.125f), 10);
    EXPECT_EQ(Screens::Shop::PurchaseButton::GetRoundedPercent(0.375f), 40);
    EXPECT_EQ(Screens::Shop::PurchaseButton::GetRoundedPercent(0.5f, 10), 50);
    EXPECT_EQ(Screens::Shop::PurchaseButton::GetRoundedPercent(0.5f, 0), 50) << "a zero step falls back to 5";
}

// A shortfall is covered by the cheapest pack; buying it pays the pearls and the coin bonus once,
// and both are still there after a restart.
TEST(NoHardCurrencyOffer, BuyingThePackPaysItsPearlsAndBonusExactlyOnce)
{
    ShopTestGame shop;
    auto host = shop.Boot();
    // A shortfall of zero or less is refused through the return value. The second that runs
    // afterwards gives a wrongly queued screen time to appear before the check that none is open.
    EXPECT_FALSE(NoHardCurrencyScreen::Offer(0.0));
    EXPECT_FALSE(NoHardCurrencyScreen::Offer(-3.0));
    host->RunFor(1.0);
    EXPECT_FALSE(ShopTestGame::IsOpen(NoHardCurrencyScreen::kAssetKey)) << "nothing is missing: no offer";

    ASSERT_TRUE(NoHardCurrencyScreen::Offer(7.0));
    host->RunFor(1.0);
    ASSERT_TRUE(ShopTestGame::IsOpen(NoHardCurrencyScreen::kAssetKey));
    const auto text = ShopTestGame::Read(std::string(kOffer) + "Content");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->parameters.at("HARD_CURRENCY_REWARD"), "100") << "7 missing, rounded up to 100";
    EXPECT_EQ(ShopTestGame::Read(std::string(kOffer) + "Buy/BuyMain/BuyMainText")->text, "$0.99");

    // Both balances are taken before the tap, so the checks below measure what the purchase added
    // and do not depend on what a new game starts with.
    const double pearls = ShopTestGame::Pearls();
    const double coins = ShopTestGame::Currency("Coins").Value();
    ASSERT_TRUE(ShopTestGame::Tap(std::string(kOffer) + "Buy"));
    // This and the second click must come before time runs again: once the store has answered, the
    // purchase is over and the button's state would prove nothing.
    EXPECT_TRUE(InAppPurchaseView::Find()->IsPurchasing());
    EXPECT_EQ(ShopTestGame::Click(std::string(kOffer) + "Buy"), EClickResult::Disabled) << "one purchase at a time";
    host->RunFor(2.0);
    // The pearls are compared exactly because the pack's size is fixed. The coin bonus depends on
    // income, so the next line asks just for a rise.
    EXPECT_EQ(ShopTestGame::Pearls(), pearls + 100.0);
    EXPECT_GT(ShopTestGame::Currency("Coins").Value(), coins) << "the bonus of an hour's income";
    EXPECT_FALSE(ShopTestGame::IsOpen(NoHardCurrencyScreen::kAssetKey));
    EXPECT_FALSE(ShopTestGame::IsOpen("InAppPurchaseResponse")) << "a completed purchase needs no word";
    EXPECT_FALSE(InAppPurchaseView::Find()->IsPurchasing());

    Testing::HeadlessGame::Quit(*host);
    // Assigning the new host directly would run Boot while the old host was still alive. Resetting
    // first makes sure the old game is gone before its saved data is opened again.
    host.reset();
    host = shop.Boot();
    host->RunFor(2.0);
    EXPECT_EQ(ShopTestGame::Pearls(), pearls + 100.0) << "granted once, saved, and not granted again";
    Testing::HeadlessGame::Quit(*host);
}

// The spin wheel's out-of-tickets offer: a cancelled store dialog leaves it open and grants
// nothing; a payment grants its tickets once, saved with the grant.
TEST(NoSpinWheelTicketsOffer, ACancelKeepsItOpenAndAPaymentGrantsItsTicketsOnce)
{
    constexpr const char* kTickets = "NoSpinWheelTicketsView/NoSpinWheelTickets/Panel/";
    // The delays are zero so that the answer falls well within the time run below; the outcome
    // makes the first purchase end as a cancellation.
    ShopTestGame shop(R"({"outcome": "cancel", "answerDelay": 0, "initializeDelay": 0})");
    auto host = shop.Boot();
    const double tickets = ShopTestGame::Currency("Tickets").Value();
    ASSERT_TRUE(Screens::Shop::NoSpinWheelTicketsScreen::Offer());
    host->RunFor(1.0);
    ASSERT_TRUE(ShopTestGame::IsOpen(Screens::Shop::NoSpinWheelTicketsScreen::kAssetKey));
    EXPECT_EQ(ShopTestGame::Read(std::string(kTickets) + "Content")->parameters.at("SPINWHEEL_TICKETS_REWARD"), "5");
    EXPECT_EQ(ShopTestGame::Read(std::string(kTickets) + "Buy/BuyMain/BuyMainText")->text, "$0.99");

    ASSERT_TRUE(ShopTestGame::Tap(std::string(kTickets) + "Buy"));
    host->RunFor(1.5);
    // The message about the cancellation has to be closed first, so that what remains on screen is
    // the offer itself and its button can be tapped again.
    ASSERT_EQ(ShopTestGame::Click(std::string(kResponse) + "Confirm"), EClickResult::Clicked);
    host->RunFor(1.0);
    EXPECT_EQ(ShopTestGame::Currency("Tickets").Value(), tickets);
    ASSERT_TRUE(ShopTestGame::IsOpen(Screens::Shop::NoSpinWheelTicketsScreen::kAssetKey));
    EXPECT_TRUE(ShopTestGame::Read(std::string(kTickets) + "Buy")->enabled) << "the player may try again";

    // The store's behaviour is swapped while the game is running. With no outcome named, the next
    // purchase is paid, and it is made from the same offer that survived the cancellation.
    shop.SetStore(R"({"answerDelay": 0, "initializeDelay": 0})");
    ASSERT_TRUE(ShopTestGame::Tap(std::string(kTickets) + "Buy"));
    host->RunFor(2.0);
    // The difference is measured from before the cancelled attempt, so 5 more tickets means that
    // one of the two taps paid.
    EXPECT_EQ(ShopTestGame::Currency("Tickets").Value(), tickets + 5.0);
    EXPECT_FALSE(ShopTestGame::IsOpen(Screens::Shop::NoSpinWheelTicketsScreen::kAssetKey));
    Testing::HeadlessGame::Quit(*host);
    host.reset();
    host = shop.Boot();
    host->RunFor(2.0);
    EXPECT_EQ(ShopTestGame::Currency("Tickets").Value(), tickets + 5.0) << "granted once, saved";
    Testing::HeadlessGame::Quit(*host);
}

/// A store outcome other than a payment, and what the player is told.
struct OutcomeCase
{
    // Identifies the case in test output; it plays no part in the checks.
    const char* name;
    // The JSON handed to ShopTestGame before the game boots.
    const char* store;
    // Localization terms are compared, not the displayed text, so a change of wording or language
    // does not break the cases.
    const char* titleTerm;
    const char* contentTerm;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// OutcomeCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PurchaseOutcome : public ::testing::TestWithParam<OutcomeCase>
{ };

// Runs once per store outcome. Whatever went wrong, the rules are the same: a response with the
// right title and content, an unchanged balance, and an offer that stays open and can be used
// again.
TEST_P(PurchaseOutcome, TellsThePlayerAndLeavesTheOfferOpenWithNothingGranted)
{
    const OutcomeCase& c = GetParam();
    ShopTestGame shop(c.store);
    auto host = shop.Boot();
    const double pearls = ShopTestGame::Pearls();
    ASSERT_TRUE(NoHardCurrencyScreen::Offer(50.0));
    host->RunFor(1.0);
    ASSERT_TRUE(ShopTestGame::Tap(std::string(kOffer) + "Buy"));
    host->RunFor(1.5);
    // This has to stop the test on failure, since the lines below dereference widgets of the
    // response without checking that they were found.
    ASSERT_TRUE(ShopTestGame::IsOpen("InAppPurchaseResponse"));
    EXPECT_EQ(ShopTestGame::Read(std::string(kResponse) + "Ribbon/Title")->term, c.titleTerm);
    EXPECT_EQ(ShopTestGame::Read(std::string(kResponse) + "Content")->term, c.contentTerm);
    EXPECT_EQ(ShopTestGame::Pearls(), pearls);
    EXPECT_TRUE(ShopTestGame::IsOpen(NoHardCurrencyScreen::kAssetKey));
    EXPECT_TRUE(ShopTestGame::Read(std::string(kOffer) + "Buy")->enabled) << "the player may try again";

    ASSERT_EQ(ShopTestGame::Click(std::string(kResponse) + "Confirm"), EClickResult::Clicked);
    host->RunFor(1.0);
    EXPECT_FALSE(ShopTestGame::IsOpen("InAppPurchaseResponse"));
    Testing::HeadlessGame::Quit(*host);
}

INSTANTIATE_TEST_SUITE_P(
    Store, PurchaseOutcome,
    ::testing::Values(
        OutcomeCase{
            "Cancelled",
            R"({"outcome": "cancel", "answerDelay": 0, "initializeDelay": 0})",
            "Purchase_Error_Title",
            "Purchase_Error_UserCancelled"},
        OutcomeCase{
            "Declined",
            R"({"outcome": "decline", "answerDelay": 0, "initializeDelay": 0})",
            "Purchase_Error_Title",
            "Purchase_Error_PaymentDeclined"},
        OutcomeCase{
            "Failed",
            R"({"outcome": "fail", "failureReason": 2, "answerDelay": 0, "initializeDelay": 0})",
            "Purchase_Error_Title",
            "Purchase_Error_ProductUnavailable"},
        OutcomeCase{
            "Pending",
            R"({"outcome": "deferred", "deferredPaymentDelay": 600, "answerDelay": 0, "initializeDelay": 0})",
            "Purchase_Deferred_Title",
            "Purchase_Deferred_PendingTransaction"}));

// A pending payment that arrives later is granted at once with what the seller recorded, and
// shown once no screen covers the game: the completed popup, then, as it closes, the reward.
TEST(PendingPurchase, IsGrantedOnArrivalAndShownOnceEveryScreenHasClosed)
{
    // Five seconds is late enough for the pending response to be seen one second after the tap,
    // and early enough for the payment to arrive during the six seconds that follow.
    ShopTestGame shop(R"({"outcome": "deferred", "deferredPaymentDelay": 5, "answerDelay": 0, "initializeDelay": 0})");
    auto host = shop.Boot();
    const double pearls = ShopTestGame::Pearls();
    ASSERT_TRUE(NoHardCurrencyScreen::Offer(50.0));
    host->RunFor(1.0);
    ASSERT_TRUE(ShopTestGame::Tap(std::string(kOffer) + "Buy"));
    host->RunFor(1.0);
    ASSERT_TRUE(ShopTestGame::IsOpen("InAppPurchaseResponse"));
    // The purchase waits in this list until its payment arrives. The test looks for one entry now
    // and for none after the grant.
    ASSERT_EQ(ShopTestGame::Purchases().Controller().DeferredPurchases().size(), 1u);

    host->RunFor(6.0);
    EXPECT_EQ(ShopTestGame::Pearls(), pearls + 100.0) << "the pearls the offer sold, on arrival";
    EXPECT_TRUE(ShopTestGame::Purchases().Controller().DeferredPurchases().empty());
    // Granting and showing are separate steps: the pearls are already in the balance, while the
    // presentation is counted here until the screens are closed.
    EXPECT_EQ(InAppPurchaseView::Find()->PresentationsWaiting(), 1u) << "two screens are still open";
    ASSERT_EQ(ShopTestGame::Click(std::string(kResponse) + "Confirm"), EClickResult::Clicked);
    host->RunFor(1.0);
    EXPECT_FALSE(ShopTestGame::IsOpen("DeferredInAppPurchaseCompleted")) << "the offer is still open";
    // The response is already closed, so this removes the last screen in the way. The offer is
    // hidden by code because no purchase made from it has closed it.
    Game::ScreenView::Find(NoHardCurrencyScreen::kAssetKey)->Hide();
    host->RunFor(1.0);
    ASSERT_TRUE(ShopTestGame::IsOpen("DeferredInAppPurchaseCompleted"));
    EXPECT_EQ(
        ShopTestGame::Read("DeferredInAppPurchaseCompletedView/DeferredInAppPurchaseCompleted/Panel/Content")
            ->parameters.at("PRODUCT"),
        "Handful of pearls");

    ASSERT_EQ(
        ShopTestGame::Click("DeferredInAppPurchaseCompletedView/DeferredInAppPurchaseCompleted/Panel/Confirm"),
        EClickResult::Clicked);
    host->RunFor(1.0);
    EXPECT_TRUE(Screens::Store::RewardView::Find()->IsVisible()) << "the reward is shown";
    EXPECT_EQ(ShopTestGame::Pearls(), pearls + 100.0) << "shown, not granted again";
    // The count has gone from 1 to 0, so closing further screens has nothing left to present.
    EXPECT_EQ(InAppPurchaseView::Find()->PresentationsWaiting(), 0u);

    Testing::HeadlessGame::Quit(*host);
    host.reset();
    host = shop.Boot();
    // The extra seconds give a repeated grant or popup time to show up before the two checks
    // below.
    host->RunFor(3.0);
    EXPECT_EQ(ShopTestGame::Pearls(), pearls + 100.0) << "not granted a second time";
    EXPECT_FALSE(ShopTestGame::IsOpen("DeferredInAppPurchaseCompleted"));
    Testing::HeadlessGame::Quit(*host);
}

// Once the scene's coordinator is gone the purchase module grants arriving payments itself, so
// nothing reaches a view that no longer exists.
TEST(PendingPurchase, AScenesCoordinatorHandsPaymentsBackWhenItGoes)
{
    ShopTestGame shop;
    auto host = shop.Boot();
    // Establishes the starting state; without it the final check would also pass if no handler had
    // ever been registered.
    ASSERT_TRUE(ShopTestGame::Purchases().HasPendingPurchaseHandler());
    InAppPurchaseView* view = InAppPurchaseView::Find();
    ASSERT_NE(view, nullptr);
    host->GetEngine().Destroy(view->GetGameObject());
    // A frame is run before the handler is checked, so that the destruction has been processed.
    // The view pointer must not be used from here on.
    host->Step();
    EXPECT_FALSE(ShopTestGame::Purchases().HasPendingPurchaseHandler());
    Testing::HeadlessGame::Quit(*host);
}

// The confirmation pays nothing itself: its caller listens and closes it; a second show only
// refills it, and closing empties it before its hide is heard.
TEST(ConfirmPurchase, RefillsOnASecondShowAndEmptiesBeforeItsHide)
{
    ShopTestGame shop;
    auto host = shop.Boot();
    auto& resources = host->GetEngine().GetResources();
    auto* oneHour = resources.Load<Game::TimeJump>("TimeJump1h");
    auto* fourHours = resources.Load<Game::TimeJump>("TimeJump4h");
    ASSERT_TRUE(oneHour != nullptr && fourHours != nullptr);
    Game::ScreenView* view = Game::ScreenView::Find("ConfirmPurchase");
    ASSERT_NE(view, nullptr);
    int confirms = 0;
    // Declared outside the setup callback because the listener has to last beyond it; a local
    // subscription object would be destroyed as the callback returned.
    Platform::Subscription confirm;
    view->Show<Screens::Shop::ConfirmPurchaseScreen>([&](Screens::Shop::ConfirmPurchaseScreen& screen) {
        screen.Setup(*oneHour, "first");
        confirm = screen.OnConfirm().Subscribe([&]() { confirms++; });
    });
    host->RunFor(1.0);
    // This setup does not subscribe again. The single confirm counted below therefore comes from
    // the first listener, which shows that refilling the open screen keeps its listeners.
    view->Show<Screens::Shop::ConfirmPurchaseScreen>(
        [&](Screens::Shop::ConfirmPurchaseScreen& screen) { screen.Setup(*fourHours, "second"); });
    host->RunFor(1.0);
    const std::string panel = "ConfirmPurchaseView/ConfirmPurchase/Panel/";
    EXPECT_EQ(ShopTestGame::Read(panel + "Content")->text, "second");
    EXPECT_EQ(ShopTestGame::Read(panel + "Ribbon/Name")->text, fourHours->Name());
    // Counts how often this very screen instance is on the stack. A second show that pushed it
    // again would give 2, and closing it once would leave an entry behind.
    size_t onStack = 0;
    for (const auto* screen : ViewManager::CurrentScreens())
    {
        onStack += screen == view->ScreenInstance() ? 1 : 0;
    }
    EXPECT_EQ(onStack, 1u) << "one entry on the screen stack";

    ASSERT_EQ(ShopTestGame::Click(panel + "Confirm"), EClickResult::Clicked);
    EXPECT_EQ(confirms, 1);
    EXPECT_TRUE(view->IsVisible()) << "the caller closes it";
    // The starting value tells two failures apart: if the hide is never heard, the text stays
    // "unset" and the final comparison with an empty string fails.
    std::string textAtHide = "unset";
    // Subscribed before Hide is called so that the event cannot be missed. The handler reads the
    // widget at that moment, because a look after the close could not tell whether emptying came
    // first.
    Platform::Subscription hide = view->OnHide().Subscribe([&]() {
        const auto content = ShopTestGame::Read(panel + "Content");
        textAtHide = content.has_value() ? content->text : "";
    });
    view->Hide();
    host->RunFor(1.0);
    EXPECT_EQ(textAtHide, "");
    EXPECT_FALSE(view->IsVisible());
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
