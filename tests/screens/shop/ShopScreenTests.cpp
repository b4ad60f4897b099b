/*
 * Opens the shop, its confirmation and the piggy-bank popup in a headless game and checks how they
 * are built, scrolled, paid from and closed. Small helpers open the shop with an optional group to
 * snap to, count the rows of a group and fetch a module's typed interface. The tests then act as a
 * player would, by tapping widgets found by path, and run game time so that rows, animations and
 * store answers can complete. Purchase tests read the balance before the tap and again after a
 * restart, so a lost or repeated grant shows as a wrong difference.
 */
#include "economy/currencies/CurrencyController.h"
#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/shop/DealPanel.h"
#include "screens/shop/DealScreen.h"
#include "screens/shop/InAppPurchaseView.h"
#include "screens/shop/MenuGroup.h"
#include "screens/shop/PiggyBankPanel.h"
#include "screens/shop/PiggyBankScreen.h"
#include "screens/shop/ShopScreen.h"
#include "screens/shop/ShopTestGame.h"
#include "screens/store/RewardScreen.h"
#include "services/deeplinks/DeepLinkManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Game::ViewManager;
using Screens::Shop::ShopScreen;
using Testing::ShopTestGame;

// Leaves out the leading "Screens/", which Read and Tap do not take; calls to UiTestHooks::Find
// put it back.
constexpr const char* kList = "ShopView/Shop/StorePanel/Scroll/Content/";

// Passes the group to snap to in the setup callback, then runs a second so that the list, built a
// row a frame, is complete and the snap has taken place before the screen is returned.
ShopScreen* OpenShop(App::GameHost& host, ShopScreen::EStoreGroup snap = ShopScreen::EStoreGroup::None)
{
    Game::ScreenView* view = Game::ScreenView::Find("ShopScreen");
    EXPECT_NE(view, nullptr);
    view->Show<ShopScreen>([snap](ShopScreen& shop) { shop.SetSnapToGroupOnShow(snap); });
    host.RunFor(1.0);
    return view->ScreenAs<ShopScreen>();
}

// Counts grandchildren, because a container holds lines and the lines hold the rows: two lines of
// 3 and 1 give 4. A container that isn't found counts as 0, so the caller's comparison fails with
// a number.
size_t RowsIn(const std::string& container)
{
    Platform::GameObject* object = Platform::UI::UiTestHooks::Find(std::string("Screens/") + kList + container);
    if (object == nullptr)
    {
        return 0;
    }
    size_t rows = 0;
    for (const Platform::Transform* line : object->GetTransform().Children())
    {
        rows += line->Children().size();
    }
    return rows;
}

// Gives null both when no module is registered under the key and when the one found is of another
// type, thanks to the dynamic_cast.
template <typename T>
T* Module(const char* key)
{
    return dynamic_cast<T*>(Framework::ModulesManager::Get(key));
}

// The list is built one row a frame after the shop opens, three packs or jumps to a line, in the
// order deals, tickets, pearls (the free pack first), time jumps.
TEST(ShopScreen, BuildsItsGroupsRowByRowThreeToALine)
{
    ShopTestGame shop;
    auto host = shop.Boot();
    Game::ScreenView* view = Game::ScreenView::Find("ShopScreen");
    ASSERT_NE(view, nullptr);
    view->Show();
    // Two frames are enough for the screen to exist but too few for its list to be finished, which
    // lets the test catch it half built.
    host->Step();
    host->Step();
    ShopScreen* screen = view->ScreenAs<ShopScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsBuilt()) << "one row a frame, not all at once";
    EXPECT_EQ(ViewManager::CurrentScreen(), ViewManager::EScreen::Shop);
    host->RunFor(1.0);
    ASSERT_TRUE(screen->IsBuilt());

    EXPECT_EQ(RowsIn("Tickets/TicketsRows"), 2u);
    EXPECT_EQ(RowsIn("Pearls/PearlsRows"), 4u) << "the free pack and three packs";
    EXPECT_EQ(RowsIn("TimeJumps/TimeJumpsRows"), 3u);
    auto* pearls = Platform::UI::UiTestHooks::Find(std::string("Screens/") + kList + "Pearls/PearlsRows");
    ASSERT_NE(pearls, nullptr);
    EXPECT_EQ(pearls->GetTransform().Children().size(), 2u) << "four rows make two lines";
    std::vector<std::string> titles;
    for (const auto* group : screen->MenuGroups())
    {
        titles.push_back(group->TitleTerm());
    }
    // The parentheses around the vector are needed: the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(
        titles,
        (std::vector<std::string>{
            "Store_Deals_Title", "Store_SpinWheelTickets_Title", "Store_HardCurrency_Title", "Store_TimeJumps_Title"}));
    EXPECT_EQ(screen->TitleTerm(), "Store_Deals_Title");

    // Closes the shop through the screen stack instead of hiding the view, so the return to
    // gameplay is tested along with it.
    ViewManager::Back();
    host->RunFor(1.0);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(view->ScreenInstance(), nullptr) << "released once closed";
    EXPECT_EQ(ViewManager::CurrentScreen(), ViewManager::EScreen::Gameplay);
    Testing::HeadlessGame::Quit(*host);
}

// A deal row that goes folds up, and the deals group with it, before it is destroyed.
TEST(ShopScreen, ADealRowThatGoesFoldsUpFirst)
{
    // Five days on, the starter deal is on sale.
    ShopTestGame shop;
    auto host = shop.BootFiveDaysAfterTheFirstStart();
    ShopScreen* screen = OpenShop(*host);
    ASSERT_NE(screen, nullptr);
    auto* rows = Platform::UI::UiTestHooks::Find(std::string("Screens/") + kList + "Deals/DealsRows");
    ASSERT_NE(rows, nullptr);
    Screens::Shop::DealPanel* row = rows->GetComponentInChildren<Screens::Shop::DealPanel>();
    ASSERT_NE(row, nullptr) << "a new player has a deal on sale";
    auto* element = row->GetGameObject().GetComponent<Platform::UI::LayoutElement>();
    ASSERT_NE(element, nullptr);
    // The full height is the yardstick for the fold: halfway through, the row must be lower than
    // this but still above zero.
    const float height = element->PreferredHeight();
    ASSERT_GT(height, 0.0f);
    // This reference can be asked whether the panel still exists. The plain pointers to the row
    // and its layout element dangle once the row is destroyed and must not be used after that.
    const Platform::Ref<Screens::Shop::DealPanel> live(row);

    row->Hide();
    // Stops in the middle of the fold: the whole delay plus half the duration. The further full
    // duration below goes half a duration past the end, which leaves room for the row to be
    // destroyed.
    host->RunFor(ShopScreen::kRemoveDealDelay + ShopScreen::kRemoveDealDuration / 2.0);
    ASSERT_TRUE(live);
    EXPECT_GT(element->PreferredHeight(), 0.0f);
    EXPECT_LT(element->PreferredHeight(), height) << "folding";
    host->RunFor(ShopScreen::kRemoveDealDuration);
    EXPECT_FALSE(live) << "gone once folded";
    Testing::HeadlessGame::Quit(*host);
}

// A snap scrolls the group to the top of the list, and the sticky title names it; a later
// opening without a group starts at the top again.
TEST(ShopScreen, SnapsToAGroupAndTheStickyTitleFollows)
{
    ShopTestGame shop;
    auto host = shop.Boot();
    ShopScreen* screen = OpenShop(*host, ShopScreen::EStoreGroup::HardCurrencyPacks);
    ASSERT_TRUE(screen != nullptr && screen->IsBuilt());
    EXPECT_EQ(screen->TitleTerm(), "Store_HardCurrency_Title");
    // The request holds for one opening. It is cleared once used, which is why the plain reopening
    // at the end starts at the top.
    EXPECT_EQ(screen->SnapToGroupOnShow(), ShopScreen::EStoreGroup::None);

    // Tickets stand above pearls in the list, so this snap has to scroll upwards and on a screen
    // that is already open.
    screen->SnapTo(ShopScreen::EStoreGroup::SpinWheelTickets);
    host->RunFor(0.5);
    EXPECT_EQ(screen->TitleTerm(), "Store_SpinWheelTickets_Title") << "scrolled back up";
    auto* scroll = Platform::UI::UiTestHooks::Find("Screens/ShopView/Shop/StorePanel/Scroll");
    ASSERT_NE(scroll, nullptr);
    // A normalized position of 1 is the top of the list. Setting it directly moves the content
    // without a snap, as a drag would.
    scroll->GetComponent<Platform::UI::ScrollView>()->SetVerticalNormalizedPosition(1.0f);
    host->RunFor(0.2);
    EXPECT_EQ(screen->TitleTerm(), "Store_Deals_Title") << "the title follows a scroll by hand";

    Game::ScreenView::Find("ShopScreen")->Hide();
    host->RunFor(1.0);
    // The earlier pointer belongs to an instance released when the shop closed, so it is replaced
    // by the newly opened screen.
    screen = OpenShop(*host);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->TitleTerm(), "Store_Deals_Title");
    Testing::HeadlessGame::Quit(*host);
}

// The pearls group lies too near the list's end to reach the top: the snap stops at the end,
// with the group's own title partly under the sticky bar. A title the bar has reached is not
// drawn (the bar names its group), so the name shows once; one below the bar is drawn again.
TEST(ShopScreen, AGroupsNameShowsOnceWhereverTheListStops)
{
    ShopTestGame shop;
    auto host = shop.Boot();
    ShopScreen* screen = OpenShop(*host, ShopScreen::EStoreGroup::HardCurrencyPacks);
    ASSERT_TRUE(screen != nullptr && screen->IsBuilt());
    // The checks below reach groups by index: 2 is pearls and 3 is time jumps, in the order deals,
    // tickets, pearls, time jumps.
    ASSERT_EQ(screen->MenuGroups().size(), 4u);
    const auto rectOf = [](Platform::Component* part) {
        return Platform::UI::UiTestHooks::ReadNode(part->GetGameObject()).rect;
    };
    auto* bar = Platform::UI::UiTestHooks::Find("Screens/ShopView/Shop/StorePanel/Scroll/TitlePanel");
    ASSERT_NE(bar, nullptr);
    const Platform::Render::RectF barRect = Platform::UI::UiTestHooks::ReadNode(*bar).rect;
    // The vertical axis points down, so the bar's lower edge is its top plus its height, and a
    // smaller y means higher on the screen.
    const float barBottom = barRect.y + barRect.h;
    // True for the fault this test looks for: a title that is still drawn although its top edge
    // lies above the bar's lower edge. The half unit of tolerance lets a title that just touches
    // the bar pass; a top edge 0.3 above the bar's lower edge does not count.
    const auto drawnUnderTheBar = [&](const Screens::Shop::MenuGroup* group) {
        Platform::UI::Image* title = group->TitlePanel();
        return title->IsActiveAndEnabled() && rectOf(title).y < barBottom - 0.5f;
    };
    EXPECT_EQ(screen->TitleTerm(), "Store_HardCurrency_Title");
    for (const auto* group : screen->MenuGroups())
    {
        EXPECT_FALSE(drawnUnderTheBar(group)) << group->TitleTerm();
    }
    EXPECT_TRUE(screen->MenuGroups()[3]->TitlePanel()->IsActiveAndEnabled()) << "the time jumps' title, below the bar";

    auto* scroll = Platform::UI::UiTestHooks::Find("Screens/ShopView/Shop/StorePanel/Scroll");
    ASSERT_NE(scroll, nullptr);
    scroll->GetComponent<Platform::UI::ScrollView>()->SetVerticalNormalizedPosition(1.0f);
    host->RunFor(0.5);
    EXPECT_EQ(screen->TitleTerm(), "Store_Deals_Title");
    // The pearls title was reached by the bar in the first position. Finding it active here shows
    // that hiding is undone when the list scrolls back.
    EXPECT_TRUE(screen->MenuGroups()[2]->TitlePanel()->IsActiveAndEnabled()) << "back below the bar";
    for (const auto* group : screen->MenuGroups())
    {
        EXPECT_FALSE(drawnUnderTheBar(group)) << group->TitleTerm();
    }
    Testing::HeadlessGame::Quit(*host);
}

// A pearl pack from the shop: its price on the button, paid once on the local store.
TEST(ShopScreen, APearlPackRowBuysItsPackOnce)
{
    ShopTestGame shop;
    auto host = shop.Boot();
    ASSERT_NE(OpenShop(*host, ShopScreen::EStoreGroup::HardCurrencyPacks), nullptr);
    // The free pack stands first in this group, yet the path leads to a row with a price, as the
    // next check confirms.
    const std::string first = std::string(kList) + "Pearls/PearlsRows/ShopLine/ShopPearlsPackRow/";
    EXPECT_EQ(ShopTestGame::Read(first + "Buy/BuyMain/BuyMainText")->text, "$0.99");
    const double pearls = ShopTestGame::Pearls();
    ASSERT_TRUE(ShopTestGame::Tap(first + "Buy"));
    // Read before any time runs, while the purchase is still open. After the two seconds below the
    // button must be enabled again.
    EXPECT_FALSE(ShopTestGame::Read(first + "Buy")->enabled) << "while the store answers";
    host->RunFor(2.0);
    EXPECT_EQ(ShopTestGame::Pearls(), pearls + 80.0);
    EXPECT_FALSE(ShopTestGame::IsOpen("InAppPurchaseResponse"));
    EXPECT_TRUE(ShopTestGame::Read(first + "Buy")->enabled) << "the price buttons work again once it has";
    Testing::HeadlessGame::Quit(*host);
    host.reset();
    host = shop.Boot();
    // Compared with the balance from before the purchase in the first run: a lost save would give
    // 80 too few and a repeated grant 80 too many.
    EXPECT_EQ(ShopTestGame::Pearls(), pearls + 80.0) << "saved with its grant, granted once";
    Testing::HeadlessGame::Quit(*host);
}

// Follows the same course as the pearl pack, but for a pack that pays another currency: price,
// tap, 5 tickets more, and the same total after a restart.
TEST(ShopScreen, ATicketPackRowBuysItsTicketsOnce)
{
    ShopTestGame shop;
    auto host = shop.Boot();
    ASSERT_NE(OpenShop(*host, ShopScreen::EStoreGroup::SpinWheelTickets), nullptr);
    const std::string first = std::string(kList) + "Tickets/TicketsRows/ShopLine/ShopTicketsPackRow/";
    EXPECT_EQ(ShopTestGame::Read(first + "Buy/BuyMain/BuyMainText")->text, "$0.99");
    EXPECT_TRUE(ShopTestGame::Read(first + "Buy")->enabled) << "sold by the store";
    const double tickets = ShopTestGame::Currency("Tickets").Value();
    ASSERT_TRUE(ShopTestGame::Tap(first + "Buy"));
    host->RunFor(2.0);
    EXPECT_EQ(ShopTestGame::Currency("Tickets").Value(), tickets + 5.0);
    Testing::HeadlessGame::Quit(*host);
    host.reset();
    host = shop.Boot();
    EXPECT_EQ(ShopTestGame::Currency("Tickets").Value(), tickets + 5.0) << "saved with its grant, granted once";
    Testing::HeadlessGame::Quit(*host);
}

// A time jump asks first; short of pearls the confirmation opens the out-of-pearls offer over
// itself, and with pearls enough it pays the jump and closes.
TEST(ShopScreen, ATimeJumpIsConfirmedAndShortOfPearlsOffersThem)
{
    ShopTestGame shop;
    auto host = shop.Boot();
    ASSERT_NE(OpenShop(*host, ShopScreen::EStoreGroup::TimeJumps), nullptr);
    const std::string row = std::string(kList) + "TimeJumps/TimeJumpsRows/ShopLine/ShopTimeJumpRow/";
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the text begins with the icon's tag, whatever number follows it.
    EXPECT_EQ(ShopTestGame::Read(row + "Buy/Cost")->text.rfind("<sprite name=\"PearlsIcon\">", 0), 0u)
        << "the price is in pearls, and says so";
    auto& pearls = ShopTestGame::Currency("Pearls");
    // With a price of 10 pearls, a balance of 4 leaves the player 6 short and sends the first
    // confirmation to the offer.
    pearls.Set(4.0);
    ASSERT_TRUE(ShopTestGame::Tap(row + "Buy"));
    host->RunFor(1.0);
    ASSERT_TRUE(ShopTestGame::IsOpen("ConfirmPurchase"));
    const auto picture = ShopTestGame::Read("ConfirmPurchaseView/ConfirmPurchase/Panel/Picture");
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(picture->active);
    EXPECT_EQ(picture->sprite, "TimeJumpIcon") << "the jump's picture, not a blank square";
    ASSERT_TRUE(ShopTestGame::Tap("ConfirmPurchaseView/ConfirmPurchase/Panel/Confirm"));
    host->RunFor(1.0);
    EXPECT_TRUE(ShopTestGame::IsOpen("NoHardCurrency")) << "6 pearls short";
    // The confirmation stays open beneath the offer, so the player can return to it with enough
    // pearls. The unchanged balance shows that nothing was taken for the refused jump.
    EXPECT_TRUE(ShopTestGame::IsOpen("ConfirmPurchase"));
    EXPECT_EQ(pearls.Value(), 4.0);

    Game::ScreenView::Find("NoHardCurrency")->Hide();
    host->RunFor(1.0);
    // Adds the pearls directly instead of buying them, which keeps the sum simple: 4 + 100 - 10 =
    // 94.
    pearls.Add(100.0);
    const double coins = ShopTestGame::Currency("Coins").Value();
    ASSERT_TRUE(ShopTestGame::Tap("ConfirmPurchaseView/ConfirmPurchase/Panel/Confirm"));
    host->RunFor(1.0);
    EXPECT_EQ(pearls.Value(), 94.0) << "the hour costs 10 pearls";
    EXPECT_GT(ShopTestGame::Currency("Coins").Value(), coins);
    EXPECT_FALSE(ShopTestGame::IsOpen("ConfirmPurchase"));
    Testing::HeadlessGame::Quit(*host);
}

// The "sales" link opens the shop half a second later, but never over another screen.
TEST(ShopScreen, TheSalesLinkWaitsForOpenScreensThenOpensTheShop)
{
    ShopTestGame shop;
    auto host = shop.Boot();
    // Any open screen would do as the obstacle; this one has nothing to do with the shop.
    Game::ScreenView::Find("ExitConfirmation")->Show();
    host->RunFor(0.5);
    Services::DeepLinks::DeepLinkManager::Instance()->ProcessDeepLink("tidemoor-idle://sales");
    // A full second is twice the link's usual wait, so the shop would be open by now if the other
    // screen did not hold it back.
    host->RunFor(1.0);
    EXPECT_FALSE(ShopTestGame::IsOpen("ShopScreen")) << "the exit confirmation is open";
    Game::ScreenView::Find("ExitConfirmation")->Hide();
    // The wait starts afresh when the screen closes: after 0.3 seconds the shop must still be
    // shut, and after 0.8 it must be open.
    host->RunFor(0.3);
    EXPECT_FALSE(ShopTestGame::IsOpen("ShopScreen")) << "half a second after it closed";
    host->RunFor(0.5);
    EXPECT_TRUE(ShopTestGame::IsOpen("ShopScreen"));
    Testing::HeadlessGame::Quit(*host);
}

/// A payable amount and the piggy bank's value badge for it, in the shop's row.
struct BadgeCase
{
    const char* name;
    // The amount the bank would pay, set against 200 pearls.
    double reward;
    // Null means that no badge is expected at all, which is different from an empty text.
    const char* badge;
};

// Prints the case's name in failures. It must share a namespace with BadgeCase for GoogleTest to
// find it.
void PrintTo(const BadgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PiggyBankBadge : public ::testing::TestWithParam<BadgeCase>
{ };

TEST_P(PiggyBankBadge, ReadsAsTheMultipleOfTwoHundredPearls)
{
    const BadgeCase& c = GetParam();
    // The brackets stand in for the markup around the main number, so the expected text shows
    // exactly what is emphasised: in "x[3].5" the whole part is, while the sign and the decimal
    // are not.
    const auto text = Screens::Shop::PiggyBankPanel::ValueText(c.reward, {"[", "]", "", ""});
    if (c.badge == nullptr)
    {
        EXPECT_FALSE(text.has_value());
        return;
    }
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.badge);
}

// 2400 / 200 is 12 and 700 / 200 is 3.5. 596 / 200 is 2.98, which rounds to 3.0 and must then read
// as a whole 3, not as 2 with a carried decimal. Below twice the base a percentage is used: 250 is
// 1.25 times 200, so +25%. 205 is a gain of 2.5 percent and gets no badge.
INSTANTIATE_TEST_SUITE_P(
    Shop, PiggyBankBadge,
    ::testing::Values(
        BadgeCase{"Large", 2400.0, "x[12]"}, BadgeCase{"Decimal", 700.0, "x[3].5"}, BadgeCase{"Whole", 600.0, "x[3]"},
        BadgeCase{"CarriesIntoTheWholeNumber", 596.0, "x[3]"}, BadgeCase{"Percent", 250.0, "+[25]%"},
        BadgeCase{"TooSmall", 205.0, nullptr}, BadgeCase{"Nothing", 0.0, nullptr}));

// The piggy-bank popup sells the crack only while the bank can be cracked; buying it pays the
// content times the level's multiplier once, shows it, and the popup closes after the claim.
TEST(PiggyBankPopup, CracksOnceAndClosesAfterTheRewardIsClaimed)
{
    ShopTestGame shop;
    auto host = shop.Boot();
    auto* bank = Module<Engagement::PiggyBank::PiggyBankModule>("PiggyBank")->Controller();
    ASSERT_NE(bank, nullptr);
    Game::ScreenView* view = Game::ScreenView::Find("PiggyBankPopup");
    ASSERT_NE(view, nullptr);
    view->Show();
    host->RunFor(1.0);
    const std::string panel = "PiggyBankView/PiggyBank/Panel/";
    EXPECT_FALSE(ShopTestGame::Read(panel + "Buy")->enabled) << "an empty bank cannot be cracked";
    // The popup is closed before the bank is filled, so the second show has to read the new
    // content.
    view->Hide();
    host->RunFor(1.0);

    // At the first level the bank pays half as much again, so 200 stored pearls make a reward of
    // 300.
    bank->AddCurrency(200.0);
    view->Show();
    host->RunFor(1.0);
    ASSERT_TRUE(ShopTestGame::Read(panel + "Buy")->enabled);
    EXPECT_EQ(ShopTestGame::Read(panel + "Stored")->parameters.at("STORED"), "200");
    EXPECT_EQ(ShopTestGame::Read(panel + "Reward")->text, "300");
    EXPECT_EQ(
        ShopTestGame::Read(panel + "Value/ValueText")->parameters.at("VALUE"),
        "<size=0.6em>+</size>50<size=0.6em>%</size>")
        << "300 pearls are half as much again as 200";
    const double pearls = ShopTestGame::Pearls();
    ASSERT_TRUE(ShopTestGame::Tap(panel + "Buy"));
    host->RunFor(1.0);
    // The pearls are in the balance before the reward is claimed. Claiming is display alone, which
    // the same comparison after the loop confirms.
    EXPECT_EQ(ShopTestGame::Pearls(), pearls + 300.0);
    // Cracking moves the bank from level index 0 to 1.
    EXPECT_EQ(bank->CurrentLevelIndex(), 1);
    auto* rewards = Screens::Store::RewardView::Find();
    ASSERT_TRUE(rewards != nullptr && rewards->IsVisible());
    EXPECT_TRUE(view->IsVisible());
    // Closing the reward may take more than one click, so the loop goes on until the view is gone.
    // The limit of four keeps a view that won't close from hanging the test, and the check after
    // the loop reports it.
    for (int tap = 0; tap < 4 && rewards->IsVisible(); tap++)
    {
        (void)ShopTestGame::Click("RewardView/Reward/Claim");
        host->RunFor(2.0);
    }
    EXPECT_FALSE(rewards->IsVisible());
    EXPECT_FALSE(view->IsVisible()) << "closes with the reward";
    EXPECT_EQ(ShopTestGame::Pearls(), pearls + 300.0) << "shown, not paid again";
    Testing::HeadlessGame::Quit(*host);
}

// The popup has one row per level of the bank, each with its own number and bonus; a bank past
// its last level keeps the last row as the current one.
TEST(PiggyBankPopup, ShowsEachLevelOnceInItsRows)
{
    ShopTestGame shop;
    auto host = shop.Boot();
    auto* module = Module<Engagement::PiggyBank::PiggyBankModule>("PiggyBank");
    ASSERT_TRUE(module != nullptr && module->Controller() != nullptr);
    Game::ScreenView* view = Game::ScreenView::Find("PiggyBankPopup");
    ASSERT_NE(view, nullptr);
    using ELook = Screens::Shop::PiggyBankLevelPanel::ELook;
    // Both rounds use the same bank. The first sees it untouched; the second raises it four times,
    // which is beyond its three levels.
    for (const int cracks : {0, 4})
    {
        SCOPED_TRACE(cracks);
        for (int i = 0; i < cracks; i++)
        {
            module->Controller()->LevelUp();
        }
        view->Show();
        host->RunFor(1.0);
        Platform::GameObject* rows = Platform::UI::UiTestHooks::Find("Screens/PiggyBankView/PiggyBank/Panel/Levels");
        ASSERT_NE(rows, nullptr);
        std::vector<std::string> texts;
        std::vector<ELook> looks;
        for (const Platform::Transform* row : rows->GetTransform().Children())
        {
            const auto* panel = row->GetGameObject().GetComponent<Screens::Shop::PiggyBankLevelPanel>();
            // Children that are inactive or are not level rows are skipped, so the lists hold just
            // what the player sees.
            if (!row->GetGameObject().ActiveInHierarchy() || panel == nullptr)
            {
                continue;
            }
            // A row without a label adds an empty text, which makes the comparison fail and show
            // the gap.
            const auto* label = row->GetGameObject().GetComponentInChildren<Platform::UI::Label>();
            texts.push_back(label != nullptr ? label->Text() : std::string());
            looks.push_back(panel->Look());
        }
        // The texts are the same in both rounds, because they describe the levels and not the
        // bank's progress. Rows left over from the first show would appear here as extra entries.
        EXPECT_EQ(texts, (std::vector<std::string>{"Level 1: +50%", "Level 2: +100%", "Level 3: +200%"}));
        // Untouched, the first row is current and the others are to come. After four cracks the
        // current row is held at the third, with the two before it passed.
        EXPECT_EQ(
            looks,
            cracks == 0 ? (std::vector<ELook>{ELook::Current, ELook::ToCome, ELook::ToCome})
                        : (std::vector<ELook>{ELook::Passed, ELook::Passed, ELook::Current}));
        view->Hide();
        host->RunFor(1.0);
    }
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
