/*
 * Checks the weekly fish offers on the Fishes tab: how many slots are filled, and how an offer is
 * bought with pearls or with adverts. OpenOffers must come first, as it finds the widget that Slot
 * searches. A test then picks a slot by its kind of price, drives the panel's purchase or advert
 * callback directly, and compares the fish, the events and the slot's nodes.
 */
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/WeeklySpecialFishesController.h"
#include "game/fishes/WeeklySpecialFishesModule.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/progress/FishesScreen.h"
#include "screens/progress/ProgressTestGame.h"
#include "screens/progress/SpecialFishDealPanel.h"
#include "screens/progress/SpecialFishesWidget.h"
#include "screens/store/RewardScreen.h"

#include <string>

namespace {

using Platform::UI::UiTestHooks;
using Screens::Progress::SpecialFishDealPanel;
using Screens::Progress::SpecialFishesWidget;

class WeeklyOffers : public Testing::ProgressTestGame
{
protected:
    // Opens the tab and climbs down from the screen's own path to the Offers node, leaving its
    // widget in _widget. Each lookup is asserted, so a renamed node fails here and not later in
    // Slot.
    void OpenOffers()
    {
        OpenTab("Fishes");
        Game::ScreenView* view = Game::ScreenView::Find("Fishes");
        auto* screen = view != nullptr ? view->ScreenAs<Screens::Progress::FishesScreen>() : nullptr;
        ASSERT_NE(screen, nullptr);
        auto* offers =
            UiTestHooks::Find(UiTestHooks::PathOf(screen->GetGameObject()) + "/FishesPanel/Scroll/Content/Offers");
        ASSERT_NE(offers, nullptr);
        _widget = offers->GetComponent<SpecialFishesWidget>();
        ASSERT_NE(_widget, nullptr);
    }

    static Game::WeeklySpecialFishesController& Weekly()
    {
        return *Module<Game::WeeklySpecialFishesModule>("WeeklySpecialFishes")->Controller();
    }

    /// The first shown slot whose offer is sold for adverts (or for pearls).
    SpecialFishDealPanel* Slot(bool byAdverts) const
    {
        // Slots can be empty, hidden or without an offer, so all three are ruled out before the
        // price is read. The result is null when no shown offer has the wanted kind of price, and
        // callers assert on it.
        for (const auto& ref : _widget->Panels())
        {
            SpecialFishDealPanel* panel = ref.Get();
            if (panel != nullptr && panel->GetGameObject().ActiveSelf() && panel->Picked() != nullptr
                && panel->Picked()->PurchaseWithAds() == byAdverts)
            {
                return panel;
            }
        }
        return nullptr;
    }

    static std::string Path(const SpecialFishDealPanel& panel, const char* child)
    {
        return UiTestHooks::PathOf(panel.GetGameObject()) + "/" + child;
    }

    // Borrowed from the scene, and null until OpenOffers has run.
    SpecialFishesWidget* _widget = nullptr;
};

TEST_F(WeeklyOffers, TodaysOffersFillTheSlotsWithACountdown)
{
    OpenOffers();
    size_t shown = 0;
    for (const auto& ref : _widget->Panels())
    {
        shown += ref.Get() != nullptr && ref->GetGameObject().ActiveSelf() ? 1 : 0;
    }
    // Slots without an offer stay hidden and offers beyond the slots are not shown: 3 slots with 2
    // offers would show 2, and 3 slots with 5 offers would show 3.
    EXPECT_EQ(shown, std::min(_widget->Panels().size(), Weekly().CurrentFishes().size()));
    const std::string timeLeft = UiTestHooks::PathOf(_widget->GetGameObject()) + "/OffersTitle/TimeLeft";
    EXPECT_EQ(UiTestHooks::Read(timeLeft)->term, SpecialFishesWidget::kNextRefreshTerm);
    EXPECT_FALSE(UiTestHooks::Read(timeLeft)->parameters.at("TIME_LEFT").empty());
    EXPECT_TRUE(_widget->IsCounting());
}

TEST_F(WeeklyOffers, APearlOfferIsBoughtOnceWithItsFullPrice)
{
    OpenOffers();
    SpecialFishDealPanel* slot = Slot(false);
    ASSERT_NE(slot, nullptr);
    Game::SpecialFishModel& fish = slot->Picked()->Fish();
    ASSERT_FALSE(fish.Owned());
    const double price = fish.Rarity()->CurrencyPrice();
    int bought = 0;
    auto sub = SpecialFishDealPanel::OnPurchase().Subscribe(
        [&bought](Game::SpecialFishModel&, Game::WeeklySpecialFishesModule&) { bought++; });

    // One pearl short, so the purchase must open the offer of pearls and leave the fish unowned.
    SetCurrency("Pearls", price - 1.0);
    slot->Purchase();
    _host->RunFor(0.6);
    EXPECT_TRUE(IsOpen("NoHardCurrency"));
    EXPECT_FALSE(fish.Owned());
    Game::ScreenView::Find("NoHardCurrency")->Hide();
    _host->RunFor(0.6);

    SetCurrency("Pearls", price + 3.0);
    // Two calls with no frame between them act as a double tap. The second must do nothing,
    // leaving one event and price + 3 - price = 3 pearls.
    slot->Purchase();
    slot->Purchase();
    _host->RunFor(0.6);
    EXPECT_TRUE(fish.Owned());
    EXPECT_EQ(bought, 1);
    EXPECT_NEAR(Currency("Pearls").Value(), 3.0, 1e-9);
    ASSERT_NE(Screens::Store::RewardView::Find(), nullptr);
    EXPECT_TRUE(Screens::Store::RewardView::Find()->IsVisible()) << "the fish is shown";
    EXPECT_TRUE(UiTestHooks::Read(Path(*slot, "Owned"))->active);
    EXPECT_FALSE(UiTestHooks::Read(Path(*slot, "Buy"))->active);
}

TEST_F(WeeklyOffers, AnAdvertOfferCountsRewardedAdvertsUntilItsPrice)
{
    OpenOffers();
    SpecialFishDealPanel* slot = Slot(true);
    ASSERT_NE(slot, nullptr);
    Game::SpecialFishModel& fish = slot->Picked()->Fish();
    const int price = fish.Rarity()->AdsPrice();
    // A price of 1 would make the first rewarded advert buy the fish, and the check of the count
    // at one advert would have nothing left to show.
    ASSERT_GT(price, 1);
    int completed = 0;
    auto sub = SpecialFishDealPanel::OnAdRewarded().Subscribe([&completed](Game::SpecialFishModel&) { completed++; });
    // The callback is called directly, so no advert has to play. An advert that ended without a
    // reward leaves the count at 0.
    slot->AdEndCallback(false);
    EXPECT_EQ(UiTestHooks::Read(Path(*slot, "Watch/WatchCount"))->text, "0/" + std::to_string(price));
    slot->AdEndCallback(true);
    EXPECT_EQ(UiTestHooks::Read(Path(*slot, "Watch/WatchCount"))->text, "1/" + std::to_string(price));
    // One advert has been counted already, so the loop adds price - 1 more. With a price of 3 it
    // runs twice, and the fish is still unowned before the third advert.
    for (int k = 1; k < price; k++)
    {
        EXPECT_FALSE(fish.Owned());
        slot->AdEndCallback(true);
    }
    EXPECT_TRUE(fish.Owned());
    // The event marks the purchase, not each advert: after all the rewarded adverts it has come
    // once.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(UiTestHooks::Read(Path(*slot, "Owned"))->active);
}

} // namespace
