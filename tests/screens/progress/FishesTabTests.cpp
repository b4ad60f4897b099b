/*
 * Exercises the fish tab of the menu, a grid of purchasable improvements: its layout arithmetic,
 * single and bulk purchases, the build that spreads over frames, and the menu badge. The tests set
 * the coin balance, step the host, then compare the controller's offer with the tiles on screen
 * and with nodes read back by path. Prices and indexes come from the live offer, so few amounts
 * are written down. A purchase changes that offer, so a test takes the indexes and prices it needs
 * before buying. The screen can be looked up only while the tab exists, so it is fetched again on
 * each use.
 */
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/Improvement.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/progress/BasicFishPanel.h"
#include "screens/progress/FishesScreen.h"
#include "screens/progress/FishesView.h"
#include "screens/progress/ProgressTestGame.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Platform::UI::UiTestHooks;
using Screens::Progress::BasicFishPanel;
using Screens::Progress::FishesScreen;
using Screens::Progress::FishesView;

// Ends in a slash so that node names can be appended. It is a plain pointer, so uses wrap it in
// std::string before adding to it.
constexpr const char* kTab = "GameMenu/MenuView/Menu/Panel/Content/Fishes/FishesPanel/";

class FishesTab : public Testing::ProgressTestGame
{
protected:
    static Economy::Improvements::GeneralImprovementsController& Improvements()
    {
        return *Module<Economy::Improvements::GeneralImprovementsModule>("GeneralImprovements")->Controller();
    }

    // The price belongs to whatever stands at this position now. After a purchase the same
    // position can name another improvement, so save the value first.
    static double Cost(size_t position) { return Improvements().CurrentImprovements()[position]->PurchaseCost(); }

    // Copies the indexes out, so the list still shows the old order after a purchase has changed
    // the offer.
    static std::vector<int> Offer()
    {
        std::vector<int> indexes;
        for (const auto& entry : Improvements().CurrentImprovements())
        {
            indexes.push_back(entry->GlobalIndex());
        }
        return indexes;
    }

    // Null when no view is found under this name; the hiding test relies on that to tell that the
    // tab was released.
    static FishesScreen* Screen()
    {
        Game::ScreenView* view = Game::ScreenView::Find("Fishes");
        return view != nullptr ? view->ScreenAs<FishesScreen>() : nullptr;
    }

    /// The tiles' improvements in grid order, and whether each sits on its grid place.
    static std::vector<int> Tiles(bool& placed)
    {
        // Starts true and is combined with every tile, so one misplaced tile turns it false. It
        // also stays true when there is no screen or no tile, so check the returned list as well.
        placed = true;
        std::vector<int> indexes;
        const FishesScreen* screen = Screen();
        if (screen == nullptr)
        {
            return indexes;
        }
        const std::vector<BasicFishPanel*> panels = screen->Panels();
        for (size_t k = 0; k < panels.size(); k++)
        {
            // A tile without an improvement gives -1 rather than being skipped, which keeps list
            // positions equal to grid positions.
            indexes.push_back(panels[k]->Improvement() != nullptr ? panels[k]->Improvement()->GlobalIndex() : -1);
            const Platform::Vector2 at = panels[k]->GetGameObject().GetTransform().AsRect()->AnchoredPosition();
            const Platform::Vector2 want = screen->PanelAnchorPos(static_cast<int>(k));
            // The tolerance of a hundredth absorbs float rounding left over when a slide ends.
            placed = placed && std::abs(at.x - want.x) < 0.01f && std::abs(at.y - want.y) < 0.01f;
        }
        return indexes;
    }

    void OpenFishes()
    {
        OpenTab("Fishes", 0.5);
        ASSERT_NE(Screen(), nullptr);
        // One tile a frame.
        _host->RunFor(0.5);
        ASSERT_TRUE(Screen()->IsBuilt());
    }
};

TEST(FishesGrid, PlacesThreeTilesARowDownwardsWithTheOffersBelowTheSecondRow)
{
    // Index modulo three gives the column and index divided by three the row: 6 is the first
    // column of the third row. Rows are 520 apart, as -995 for index 5 and -1515 for index 6 show.
    // The flag makes room for the offers, which lowers the third row by kOffersSpace.
    EXPECT_EQ(FishesScreen::GetFishPanelAnchorPos(0, true).x, -360.0f);
    EXPECT_EQ(FishesScreen::GetFishPanelAnchorPos(2, true).x, 360.0f);
    EXPECT_EQ(FishesScreen::GetFishPanelAnchorPos(5, true).y, -995.0f);
    EXPECT_EQ(FishesScreen::GetFishPanelAnchorPos(6, true).x, -360.0f);
    EXPECT_EQ(FishesScreen::GetFishPanelAnchorPos(6, false).y, -1515.0f);
    EXPECT_EQ(FishesScreen::GetFishPanelAnchorPos(6, true).y, -1515.0f - FishesScreen::kOffersSpace);
    // Each row adds 520 to a fixed 30: seven tiles need three rows, 3 * 520 + 30 = 1590. An empty
    // grid still gets the height of one row, 550.
    EXPECT_EQ(FishesScreen::ContentHeight(7, false), 1590.0f);
    EXPECT_EQ(FishesScreen::ContentHeight(0, false), 550.0f);
    EXPECT_EQ(FishesScreen::ContentHeight(7, true), 1590.0f + FishesScreen::kOffersSpace);
    // The offers follow the last row when there are fewer than two.
    EXPECT_EQ(FishesScreen::OffersTop(2), -535.0f);
    // Two rows end at -(2 * 520 + 15) = -1055. Twelve tiles fill four rows, yet the offers stay
    // below the second.
    EXPECT_EQ(FishesScreen::OffersTop(6), -1055.0f);
    EXPECT_EQ(FishesScreen::OffersTop(12), -1055.0f);
}

TEST_F(FishesTab, TwoFullRowsShowAboveTheOffersWhichScrollWithThem)
{
    OpenFishes();
    const std::vector<BasicFishPanel*> panels = Screen()->Panels();
    // Index 6, the first tile of the third row, is read below, so seven tiles are the least this
    // test can work with.
    ASSERT_GE(panels.size(), 7u) << "the shipped offer fills more than two rows";
    const auto scroll = UiTestHooks::Read(std::string(kTab) + "Scroll");
    const auto offers = UiTestHooks::Read(std::string(kTab) + "Scroll/Content/Offers");
    ASSERT_TRUE(scroll && offers);
    // In these screen rectangles y grows downwards, unlike the anchored positions, which get more
    // negative further down. The largest Bottom is therefore the lowest edge of the first two
    // rows.
    float secondRowBottom = 0.0f;
    for (size_t k = 0; k < 6; k++)
    {
        const Platform::Render::RectF tile = UiTestHooks::ReadNode(panels[k]->GetGameObject()).rect;
        EXPECT_GE(tile.y, scroll->rect.y) << "tile " << k;
        EXPECT_LE(tile.Bottom(), scroll->rect.Bottom()) << "tile " << k << " is cut off";
        secondRowBottom = std::max(secondRowBottom, tile.Bottom());
    }
    EXPECT_GT(offers->rect.y, secondRowBottom) << "the offers overlap the second row";
    const Platform::Render::RectF third = UiTestHooks::ReadNode(panels[6]->GetGameObject()).rect;
    EXPECT_GT(third.y, offers->rect.Bottom()) << "the third row overlaps the offers";
    const auto content = UiTestHooks::Read(std::string(kTab) + "Scroll/Content");
    // The content must reach the lower edge of the last tile, or that tile could not be scrolled
    // fully into view.
    EXPECT_GE(content->rect.Bottom(), UiTestHooks::ReadNode(panels.back()->GetGameObject()).rect.Bottom());
}

TEST_F(FishesTab, BuyAllStateFollowsTheCoins)
{
    FishesView* view = FishesView::Current();
    ASSERT_NE(view, nullptr);
    const std::vector<int> offer = Offer();
    int lastChanges = 0;
    auto sub = view->OnLastAffordableImproveChange().Subscribe([&lastChanges]() { lastChanges++; });

    // One coin short of the first price: no improvement is affordable, so the index is -1 and the
    // cost falls back to the first price instead of zero.
    SetCurrency("Coins", Cost(0) - 1.0);
    EXPECT_FALSE(view->CanPurchase());
    EXPECT_EQ(view->LastAffordableImproveGlobalIndex(), -1);
    EXPECT_DOUBLE_EQ(view->PurchaseAllImprovesCost(), Cost(0)) << "the first price, shown greyed";
    // The step before may have raised the event, so counting restarts here. The index stays at -1
    // through the next change and the event must stay quiet.
    lastChanges = 0;
    SetCurrency("Coins", Cost(0) - 2.0);
    EXPECT_EQ(lastChanges, 0) << "nothing affordable again raises nothing";

    // A balance exactly equal to the price is enough.
    SetCurrency("Coins", Cost(0));
    EXPECT_TRUE(view->CanPurchase());
    EXPECT_EQ(view->LastAffordableImproveGlobalIndex(), offer[0]);
    EXPECT_DOUBLE_EQ(view->PurchaseAllImprovesCost(), Cost(0));

    // The first two fit together; the third is affordable on its own but not on top of them.
    SetCurrency("Coins", Cost(0) + Cost(1) + 1.0);
    // Preconditions on the shipped prices. The balance must cover the third price alone but not
    // all three together, or the two expectations below could not tell the two rules apart.
    ASSERT_GE(Cost(0) + Cost(1) + 1.0, Cost(2));
    ASSERT_LT(Cost(0) + Cost(1) + 1.0, Cost(0) + Cost(1) + Cost(2));
    EXPECT_DOUBLE_EQ(view->PurchaseAllImprovesCost(), Cost(0) + Cost(1));
    // The index looks at each price on its own, while the bulk cost adds prices up from the front.
    // So the index names the third improvement although the cost covers only two.
    EXPECT_EQ(view->LastAffordableImproveGlobalIndex(), offer[2]);

    // Switched off, the state stands still; switched on, it catches up at once.
    view->SetEnabled(false);
    SetCurrency("Coins", 0.0);
    EXPECT_TRUE(view->CanPurchase());
    view->SetEnabled(true);
    EXPECT_FALSE(view->CanPurchase());
    EXPECT_EQ(view->LastAffordableImproveGlobalIndex(), -1);
}

TEST_F(FishesTab, BuyingOneTileSlidesTheOthersUpAndAppendsTheNext)
{
    SetCurrency("Coins", Cost(1) + 10.0);
    OpenFishes();
    bool placed = false;
    const std::vector<int> before = Offer();
    EXPECT_EQ(Tiles(placed), before);
    EXPECT_TRUE(placed);
    // Balance and price are read before buying, because afterwards position 1 holds the
    // improvement that moved up.
    const double coins = Currency("Coins").Value();
    const double cost = Cost(1);

    // The second tile: the first stays, the others move up one place.
    BasicFishPanel* second = Screen()->GetImprovePanelAt(1);
    ASSERT_NE(second, nullptr);
    second->Purchase();
    // The flag is already set before another frame runs, so a second tap in the same frame is
    // refused too.
    EXPECT_TRUE(Screen()->IsImproving());
    // A tap while the tiles slide buys nothing.
    Screen()->GetImprovePanelAt(0)->Purchase();
    _host->Step();
    EXPECT_NEAR(Currency("Coins").Value(), coins - cost, 1e-6);
    _host->RunFor(1.0);
    EXPECT_FALSE(Screen()->IsImproving());
    std::vector<int> after = before;
    after.erase(after.begin() + 1);
    // The offer is refilled with the index after its last one: 0, 1, 2 ... n becomes 0, 2 ... n, n
    // + 1.
    after.push_back(before.back() + 1);
    EXPECT_EQ(Offer(), after);
    EXPECT_EQ(Tiles(placed), after);
    EXPECT_TRUE(placed);
}

TEST_F(FishesTab, BuyAllPaysTheRunOnceAndRefillsTheGrid)
{
    // Pays for exactly the first three and leaves one coin, which fixes both the length of the run
    // and the balance expected below.
    SetCurrency("Coins", Cost(0) + Cost(1) + Cost(2) + 1.0);
    OpenFishes();
    // Coins and pearls look alike as bare numbers: each price shows its currency.
    const auto price = UiTestHooks::Read(std::string(kTab) + "BuyAll/BuyAllPrice");
    ASSERT_TRUE(price.has_value());
    // A search from position 0 backwards can match only at the start, so a result of 0 means the
    // text begins with the icon. The tile's price need only contain it.
    EXPECT_EQ(price->text.rfind("<sprite name=\"CoinsIcon\">", 0), 0u);
    ASSERT_FALSE(Screen()->Panels().empty());
    const auto tile =
        UiTestHooks::Read(UiTestHooks::PathOf(Screen()->Panels().front()->GetGameObject()) + "/Buy/Price");
    ASSERT_TRUE(tile.has_value());
    EXPECT_NE(tile->text.find("<sprite name=\"CoinsIcon\">"), std::string::npos) << tile->text;
    const std::vector<int> before = Offer();
    ASSERT_TRUE(Tap(std::string(kTab) + "BuyAll"));
    _host->Step();
    EXPECT_NEAR(Currency("Coins").Value(), 1.0, 1e-6);
    // The counter on screen keeps its own value, so it is checked apart from the balance: both
    // must have dropped by the price of the run once.
    EXPECT_NEAR(Game::CurrencyView::Of(&Currency("Coins"))->FrameCurrencyValue(), 1.0, 1e-6);
    _host->RunFor(1.0);
    EXPECT_FALSE(Screen()->IsImproving());
    bool placed = false;
    // The three bought are dropped from the front and the next three indexes follow at the end.
    std::vector<int> after(before.begin() + 3, before.end());
    for (int k = 1; k <= 3; k++)
    {
        after.push_back(before.back() + k);
    }
    EXPECT_EQ(Tiles(placed), after);
    EXPECT_TRUE(placed);
    EXPECT_FALSE(FishesView::Current()->CanPurchase());
}

TEST_F(FishesTab, ABuyAllThatBuysNothingLeavesTheTabReady)
{
    SetCurrency("Coins", Cost(0));
    OpenFishes();
    ASSERT_TRUE(FishesView::Current()->CanPurchase());
    // Coins spent elsewhere this frame, before the counter has heard of it.
    Currency("Coins").Substract(Cost(0) / 2.0);
    // The view still reports a possible purchase, worked out from the full balance, while only
    // half the price is left. The run therefore buys nothing and must clear both flags, because a
    // tile refuses purchases while the screen is improving.
    Screen()->ImproveAll();
    EXPECT_FALSE(Screen()->IsImproving());
    EXPECT_FALSE(Screen()->IsImprovingAll());
    EXPECT_EQ(Offer()[0], 0) << "nothing bought";
    SetCurrency("Coins", Cost(0));
    Screen()->GetImprovePanelAt(0)->Purchase();
    _host->RunFor(1.0);
    EXPECT_NE(Offer()[0], 0) << "and the next purchase goes through";
}

TEST_F(FishesTab, GridRowsAndHidingMidBuild)
{
    Screens::Menu::MenuView::Current()->ShowTab("Fishes");
    // Stops at the first frame with a tile, which catches the grid half built. The limit of 60
    // frames keeps a tab that never opens from hanging the test.
    for (int frame = 0; frame < 60 && (Screen() == nullptr || Screen()->Panels().empty()); frame++)
    {
        _host->Step();
    }
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->IsBuilt());
    const size_t early = Screen()->Panels().size();
    EXPECT_LT(early, Offer().size());
    CloseMenu();
    EXPECT_EQ(Screen(), nullptr) << "released once hidden";

    // Opening again after the interrupted build must give the full set of tiles, with none lost or
    // doubled.
    OpenFishes();
    const size_t tiles = Offer().size();
    EXPECT_EQ(Screen()->Panels().size(), tiles);
    const auto* rows = UiTestHooks::Find(std::string(kTab) + "Scroll/Content/Rows");
    ASSERT_NE(rows, nullptr);
    const auto& backgrounds = rows->GetTransform().Children();
    // Rounds up to whole rows: seven tiles give (7 + 2) / 3 = 3 backgrounds.
    ASSERT_EQ(backgrounds.size(), (tiles + 2) / 3);
    for (size_t r = 0; r < backgrounds.size(); r++)
    {
        // Row r starts at tile 3 * r, and its background is anchored 460 above that tile: the
        // second row's tiles are at -995, so its background is at -535.
        EXPECT_FLOAT_EQ(
            backgrounds[r]->AsRect()->AnchoredPosition().y,
            FishesScreen::GetFishPanelAnchorPos(static_cast<int>(r) * 3, true).y + 460.0f);
    }
    const auto* content = UiTestHooks::Find(std::string(kTab) + "Scroll/Content");
    EXPECT_FLOAT_EQ(
        content->GetTransform().AsRect()->SizeDelta().y, FishesScreen::ContentHeight(static_cast<int>(tiles), true));
}

TEST_F(FishesTab, TheMenuBadgeAnnouncesImprovementsNotSeenYet)
{
    const std::string badge = "GameMenu/MenuView/MenuButton/MenuButtonBadge";
    SetCurrency("Coins", 0.0);
    EXPECT_FALSE(UiTestHooks::Read(badge)->active);
    SetCurrency("Coins", Cost(0) + Cost(1));
    EXPECT_TRUE(UiTestHooks::Read(badge)->active);
    // The coins do not change between these two readings, so the badge goes out because the tab
    // was visited, not because something became too expensive.
    OpenFishes();
    CloseMenu();
    EXPECT_FALSE(UiTestHooks::Read(badge)->active) << "seen when the tab closed";
    SetCurrency("Coins", Cost(0) + Cost(1) + Cost(2));
    EXPECT_TRUE(UiTestHooks::Read(badge)->active) << "one more became affordable";
    FishesView::Current()->SetEnabled(false);
    EXPECT_FALSE(UiTestHooks::Read(badge)->active);
}

} // namespace
