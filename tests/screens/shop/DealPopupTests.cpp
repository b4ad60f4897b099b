/*
 * Runs the deal popup inside a booted shop game, five days after its first start, when two deals
 * are active. The first test shows one deal and then the other in the same view, and marks them as
 * purchased in turn to see which ending closes the popup. The second puts a special fish reward
 * into a row of the open popup by hand and follows its tile to the fish popup. Both read terms and
 * parameters from the nodes, so they do not depend on the language of the texts.
 */
#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/offers/FishInfoScreen.h"
#include "screens/shop/DealScreen.h"
#include "screens/shop/ShopTestGame.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Engagement::Deals::DealController;
using Testing::ShopTestGame;

// Looks the deal up through the running game's modules. A missing module or controller gives null
// instead of a crash, so the tests check the pointer before using it. It needs a booted game.
DealController* Deal(const char* key)
{
    auto* deals = dynamic_cast<Engagement::Deals::DealsModule*>(Framework::ModulesManager::Get("Deals"));
    return deals != nullptr && deals->Controller() != nullptr ? deals->Controller()->GetDealByKey(key) : nullptr;
}

// False for a missing node as well as for an inactive one.
bool Shown(const std::string& path)
{
    const auto node = ShopTestGame::Read(path);
    return node.has_value() && node->active;
}

// Five days on, the starter and the weekend deal are both on sale: each has its button on the
// side panel, and one popup shows a deal at a time. Showing the other deal in the open popup
// drops everything the first one had attached, so the first one ending leaves it open.
TEST(DealPopup, ShowsOneDealAtATimeAndClosesWhenItsOwnDealEnds)
{
    ShopTestGame shop;
    auto host = shop.BootFiveDaysAfterTheFirstStart();
    DealController* starter = Deal("Starter");
    DealController* weekend = Deal("Weekend");
    ASSERT_TRUE(starter != nullptr && weekend != nullptr);
    ASSERT_EQ(starter->State(), Engagement::Deals::EDealState::Active);
    ASSERT_EQ(weekend->State(), Engagement::Deals::EDealState::Active);
    const auto* side = Platform::UI::UiTestHooks::Find("HUD/DealsSidePanel");
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->GetTransform().Children().size(), 2u) << "one button per deal on sale";

    auto* view = Screens::Shop::DealView::Find();
    ASSERT_NE(view, nullptr);
    // The view is shown directly instead of through a side button, so the test chooses which deal
    // comes first.
    view->Show(*starter, false);
    host->RunFor(1.0);
    ASSERT_TRUE(view->IsVisible());
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::Deal);
    // The path stays the same for both deals: the popup fills the same nodes again, so the weekend
    // deal is read under the starter's screen name further down.
    const std::string panel = "DealView/StarterDealScreen/Panel/";
    EXPECT_EQ(ShopTestGame::Read(panel + "Ribbon/Title")->term, "Deal_Starter_Name");
    EXPECT_EQ(ShopTestGame::Read(panel + "Rewards/Reward1/Reward1Text")->parameters.at("VALUE"), "300");
    EXPECT_EQ(ShopTestGame::Read(panel + "Rewards/Reward2/Reward2Text")->parameters.at("VALUE"), "5");
    EXPECT_FALSE(Shown(panel + "Rewards/Reward3")) << "a bundle of two hides the third row";

    // There is no Hide in between. The open popup has to replace the starter's title and rewards
    // and let go of its events.
    view->Show(*weekend, false);
    host->RunFor(0.5);
    EXPECT_EQ(ShopTestGame::Read(panel + "Ribbon/Title")->term, "Deal_Weekend_Name");
    EXPECT_EQ(ShopTestGame::Read(panel + "Rewards/Reward1/Reward1Text")->parameters.at("VALUE"), "800");
    // The starter had filled this row with its "5"; the weekend deal has one reward, so the row
    // must be hidden again and not keep the old value.
    EXPECT_FALSE(Shown(panel + "Rewards/Reward2"));

    // Ends the deal that is no longer shown. A handler left over from the first Show would close
    // the popup here.
    starter->MarkAsPurchased();
    host->RunFor(0.5);
    EXPECT_TRUE(view->IsVisible()) << "the starter deal no longer belongs to the popup";
    // The side button is given longer to go than the popup check needed: 0.5 and 1.5 seconds make
    // two in all since the purchase.
    host->RunFor(1.5);
    EXPECT_EQ(side->GetTransform().Children().size(), 1u) << "its side button has gone";
    // The same call on the deal now shown does close the popup, which proves that the earlier
    // result was not a popup deaf to purchases.
    weekend->MarkAsPurchased();
    host->RunFor(0.5);
    EXPECT_FALSE(view->IsVisible()) << "the deal it shows has ended";
    Testing::HeadlessGame::Quit(*host);
}

// A special fish among a deal's rewards shows as its tile, as owned, and opens the fish popup.
TEST(DealPopup, ASpecialFishRewardShowsItsTileWhichOpensTheFishPopup)
{
    ShopTestGame shop;
    auto host = shop.BootFiveDaysAfterTheFirstStart();
    DealController* starter = Deal("Starter");
    ASSERT_NE(starter, nullptr);
    auto* view = Screens::Shop::DealView::Find();
    ASSERT_NE(view, nullptr);
    view->Show(*starter, false);
    host->RunFor(1.0);
    ASSERT_TRUE(view->IsVisible());

    auto* fish = host->GetEngine().GetResources().Load<Game::SpecialFishModel>("CrownWhale");
    ASSERT_NE(fish, nullptr);
    // The player does not own the fish, so the tile's working button below comes from how the
    // reward presents it and not from real ownership.
    ASSERT_FALSE(fish->Owned());
    auto* fishes = dynamic_cast<Game::SpecialFishesModule*>(Framework::ModulesManager::Get("SpecialFishes"));
    // Built here because the starter deal's first reward is a currency; the test swaps this one
    // into that row to reach the fish case.
    const Game::SpecialFishReward reward(fishes, fish, nullptr);
    const std::string row = "Screens/DealView/StarterDealScreen/Panel/Rewards/Reward1";
    Platform::GameObject* object = Platform::UI::UiTestHooks::Find(row);
    ASSERT_NE(object, nullptr);
    auto* panel = object->GetComponent<Screens::Shop::RewardPanel>();
    ASSERT_NE(panel, nullptr);
    // State before the swap: the row still holds the currency reward, so its tile is hidden. Setup
    // must then exchange the two, showing the tile and hiding the icon.
    EXPECT_FALSE(Platform::UI::UiTestHooks::Read(row + "/Reward1Fish")->active) << "a currency reward has no tile";

    ASSERT_TRUE(panel->Setup(&reward));
    EXPECT_TRUE(Platform::UI::UiTestHooks::Read(row + "/Reward1Fish")->active);
    EXPECT_FALSE(Platform::UI::UiTestHooks::Read(row + "/Reward1Icon")->active);
    EXPECT_EQ(Platform::UI::UiTestHooks::Read(row + "/Reward1Text")->term, "Fish_CrownWhale_Name");
    EXPECT_EQ(Platform::UI::UiTestHooks::Click(row + "/Reward1Fish"), Platform::UI::EClickResult::Clicked)
        << "shown as owned, its button works";
    host->RunFor(1.0);
    const Game::ScreenView* info = Game::ScreenView::Find(Screens::Offers::FishInfoScreen::kAssetKey);
    ASSERT_TRUE(info != nullptr && info->IsVisible());
    // The same term as in the row proves that the tile opened the popup for this very fish and not
    // just some fish popup.
    EXPECT_EQ(
        Platform::UI::UiTestHooks::Read("Screens/FishInfoView/FishInfo/Panel/Ribbon/Name")->term,
        "Fish_CrownWhale_Name");
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
