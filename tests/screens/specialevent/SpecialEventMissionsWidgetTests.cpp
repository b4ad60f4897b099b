/*
 * Tests the carousel on the special event's missions screen: its sliding pages, navigation dots,
 * set bars and the badge flash that ends a set. The fixture boots a headless game, begins the
 * event, waits for its scene and modules, hides the welcome popup and opens the screen. The tests
 * then act through clicks, mission panels and the reward popup, and read the result from the
 * widgets. A test that hides the screen must call Open again, which looks up the screen and its
 * widgets afresh.
 */
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/Improvement.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsPersistenceManager.h"
#include "engagement/missions/MissionsSettings.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/ScenesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/specialevent/SpecialEventCommon.h"
#include "screens/specialevent/SpecialEventMissionsPreview.h"
#include "screens/specialevent/SpecialEventMissionsWidget.h"
#include "screens/specialevent/SpecialEventScene.h"
#include "screens/specialevent/SpecialEventTestSupport.h"
#include "screens/store/RewardScreen.h"
#include "support/HeadlessGame.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

using Testing::SpecialEvents::StepUntil;

using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;
using Screens::SpecialEvent::MissionsSetProgressPanel;
using Screens::SpecialEvent::NavigationIcon;
using Screens::SpecialEvent::SpecialEventMissions;
using Screens::SpecialEvent::SpecialEventMissionsProgressWidget;
using Screens::SpecialEvent::SpecialEventMissionsWidget;
using Screens::SpecialEvent::SpecialEventPreviewSet;

constexpr const char* kScreen = "SpecialEventMissionsScreen";
// Ends in a slash so that the tests can append the name of a node in the panel.
constexpr const char* kPanel = "SpecialEventScreens/SpecialEventMissionsView/SpecialEventMissionsScreen/Panel/";

/// Claims the reward popup as a player does and waits for its closing motion.
void ClaimReward(App::GameHost& host)
{
    // A failed assertion here leaves only this helper, not the test that called it.
    auto* view = Screens::Store::RewardView::Find();
    ASSERT_TRUE(view != nullptr && view->IsVisible());
    while (view->IsVisible())
    {
        // The screen is looked up again in each round and pressed on only when it is claimable;
        // otherwise the round just lets 0.1 s pass, which carries the loop through the popup's
        // motions.
        if (auto* screen = dynamic_cast<Screens::Store::RewardScreen*>(view->ScreenInstance());
            screen != nullptr && screen->IsClaimable())
        {
            screen->Next();
        }
        host.RunFor(0.1);
    }
    host.RunFor(0.5);
}

bool RewardShown()
{
    auto* view = Screens::Store::RewardView::Find();
    return view != nullptr && view->IsVisible();
}

/// The page's centre against the carousel window's, in root units.
float OffCentre(const Platform::GameObject* page, const char* window)
{
    const Platform::GameObject* frame = UiTestHooks::Find(std::string(kPanel) + window);
    const auto* a = page != nullptr ? page->GetTransform().AsRect() : nullptr;
    const auto* b = frame != nullptr ? frame->GetTransform().AsRect() : nullptr;
    if (a == nullptr || b == nullptr)
    {
        // A page or window that is missing counts as very far off, so a check for less than 1
        // fails instead of reading through null.
        return 1.0e9f;
    }
    // The two rectangles have different parents, so their centres can be compared only in the
    // root's space.
    return std::abs(a->RectInRoot().Center().x - b->RectInRoot().Center().x);
}

/// A player in the coral-reef event opens its missions screen; `BeforeEntering` may leave a
/// missions file behind first.
class SpecialEventMissionsCarousel : public testing::Test
{
protected:
    void SetUp() override
    {
        // The event's files and the launch link have to be in place before the boot that uses
        // them.
        Testing::SpecialEvents::OpenTheCoralReefEvent(game.DataDir());
        game.SetLaunchUrl("tidemoor-idle://special-event");
        host = game.Boot();
        host->RunFor(0.3);
        auto* controller = Screens::SpecialEvent::EventsController("SpecialEvents");
        ASSERT_NE(controller, nullptr);
        // Runs once the booted game has its event controller but before Begin leads into the
        // event's scene, so missions saved here are there when that scene loads its modules.
        BeforeEntering();
        controller->Begin();
        // The change of scene takes a number of steps. The modules asset may not be loaded yet
        // when it is first asked for, so null simply means waiting on; the scene must be active as
        // well.
        ASSERT_TRUE(StepUntil(*host, [&] {
            auto* manager = host->GetEngine().GetResources().Load<Framework::ModulesManager>("SpecialEventModules");
            return manager != nullptr && manager->IsLoaded() && Framework::ScenesManager::IsActive();
        }));
        host->RunFor(0.6);
        Game::ScreenView::Find("SpecialEventWelcome")->Hide();
        host->RunFor(0.5);
        Open();
    }

    virtual void BeforeEntering() { }

    // Shows the screen and replaces the three pointers with those of the screen now open. Its
    // assertions return from Open alone.
    void Open()
    {
        Game::ScreenView::Find(kScreen)->Show();
        host->RunFor(0.6);
        screen = Game::ScreenView::Find(kScreen)->ScreenAs<SpecialEventMissions>();
        ASSERT_NE(screen, nullptr);
        widget = host->GetEngine().FindObjectOfType<SpecialEventMissionsWidget>();
        progress = host->GetEngine().FindObjectOfType<SpecialEventMissionsProgressWidget>();
        ASSERT_TRUE(widget != nullptr && progress != nullptr);
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even after SetUp has failed, so there may be no host to quit.
        if (host)
        {
            Testing::HeadlessGame::Quit(*host);
        }
    }

    /// Which dots are large, as "100" for the first of three.
    std::string Dots() const
    {
        // One character per icon in page order; a missing icon counts as a small dot.
        std::string selected;
        for (const NavigationIcon* icon : widget->NavigationIcons())
        {
            selected += icon != nullptr && icon->Selected() ? '1' : '0';
        }
        return selected;
    }

    bool Enabled(const char* button) const
    {
        const auto state = UiTestHooks::Read(std::string(kPanel) + button);
        return state.has_value() && state->enabled;
    }

    // Declared before the host and so destroyed after it: the game's data directory outlives the
    // host that was booted from it.
    Testing::HeadlessGame game;
    std::unique_ptr<App::GameHost> host;
    // These three are borrowed from the running game, not owned, and Open sets them.
    SpecialEventMissions* screen = nullptr;
    SpecialEventMissionsWidget* widget = nullptr;
    SpecialEventMissionsProgressWidget* progress = nullptr;
};

TEST_F(SpecialEventMissionsCarousel, TheDotsAndPageButtonsFollowThePageAndThePagesSlide)
{
    ASSERT_EQ(widget->PageCount(), 3);
    EXPECT_EQ(Dots(), "100");
    EXPECT_FALSE(Enabled("Previous"));
    EXPECT_TRUE(Enabled("Next"));
    EXPECT_LT(OffCentre(widget->Page(0), "PagesWindow"), 1.0f);

    // A tap on the third dot slides there: the dots change at once, the pages in 0.4 s.
    EXPECT_EQ(UiTestHooks::Click(std::string(kPanel) + "Dots/NavigationIcon3"), EClickResult::Clicked);
    // No step runs between the click and these checks, so the page, the dots and the buttons must
    // change within the click itself.
    EXPECT_EQ(screen->CurrentPage(), 2);
    EXPECT_EQ(Dots(), "001");
    EXPECT_TRUE(Enabled("Previous"));
    EXPECT_FALSE(Enabled("Next"));
    host->RunFor(0.2);
    // Halfway through the 0.4 s slide the page must still be off centre; the next 0.3 s bring the
    // total to 0.5 s, past its end.
    EXPECT_GT(OffCentre(widget->Page(2), "PagesWindow"), 1.0f) << "still sliding";
    host->RunFor(0.3);
    EXPECT_LT(OffCentre(widget->Page(2), "PagesWindow"), 1.0f);
    const auto large = UiTestHooks::Read(std::string(kPanel) + "Dots/NavigationIcon3/Dot");
    const auto small = UiTestHooks::Read(std::string(kPanel) + "Dots/NavigationIcon1/Dot");
    ASSERT_TRUE(large.has_value() && small.has_value());
    EXPECT_GT(large->rect.w, 1.5f * small->rect.w);

    EXPECT_EQ(UiTestHooks::Click(std::string(kPanel) + "Previous"), EClickResult::Clicked);
    EXPECT_EQ(Dots(), "010");
    host->RunFor(0.5);
    EXPECT_LT(OffCentre(widget->Page(1), "PagesWindow"), 1.0f);
    EXPECT_EQ(UiTestHooks::Click(std::string(kPanel) + "Previous"), EClickResult::Clicked);
    host->RunFor(0.5);
    EXPECT_EQ(Dots(), "100");
    // The first page is the end of the row: the button refuses the click instead of wrapping round
    // to the last page.
    EXPECT_EQ(UiTestHooks::Click(std::string(kPanel) + "Previous"), EClickResult::Disabled);
}

TEST_F(SpecialEventMissionsCarousel, TheCurrentSetsBarMovesToItsNewCountAndNoBadgeFlashesForOneMission)
{
    auto bars = progress->Bars();
    ASSERT_EQ(bars.size(), 3u);
    ASSERT_TRUE(bars[0] != nullptr && bars[0]->Slider() != nullptr);
    EXPECT_FLOAT_EQ(bars[0]->Slider()->Value(), 0.0f);
    EXPECT_FLOAT_EQ(bars[0]->Slider()->MaxValue(), 3.0f) << "one step per mission of the set";
    const auto entry = UiTestHooks::Read(std::string(kPanel) + "Bars/EntryBadge");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->sprite, "BadgeCoralReefEntryIcon") << "the strip starts with the event's entry badge";

    // A panel takes a new state when the screen opens again.
    Game::ScreenView::Find(kScreen)->Hide();
    host->RunFor(1.0);
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    ASSERT_NE(economy, nullptr);
    // The first mission: buy a fish.
    auto* fishes = dynamic_cast<Economy::Improvements::GeneralImprovementsModule*>(
        Framework::ModulesManager::Get("GeneralImprovements"));
    ASSERT_TRUE(fishes != nullptr && fishes->Controller() != nullptr);
    ASSERT_FALSE(fishes->Controller()->CurrentImprovements().empty());
    // Ample coins, so that the purchase cannot fail for want of money; only a Bought result
    // completes the mission.
    economy->GetCurrency("Coins")->Add(1e7);
    ASSERT_EQ(
        fishes->Controller()->PurchaseImprovement(*fishes->Controller()->CurrentImprovements().front()),
        Economy::EPurchaseResult::Bought);
    host->RunFor(0.2);
    Open();
    // Fetched after Open, so that the panels belong to the reopened screen and show the mission as
    // done.
    auto panels = screen->Panels(0);
    ASSERT_FALSE(panels.empty());
    panels[0]->TakeReward();
    host->RunFor(0.5);
    ClaimReward(*host);
    // The strip is the same after the rebuild: its bar moves instead of jumping.
    bars = progress->Bars();
    ASSERT_TRUE(bars[0] != nullptr && bars[0]->Slider() != nullptr);
    // One mission of three is done, so the bar stands at 1 of 3 and is not full, and the next
    // set's bar stays at 0.
    EXPECT_FLOAT_EQ(bars[0]->Slider()->Value(), 1.0f);
    EXPECT_FALSE(bars[0]->ShowsFull());
    EXPECT_FLOAT_EQ(bars[1]->Slider()->Value(), 0.0f);
    const auto* page = widget->Page(0)->GetComponent<SpecialEventPreviewSet>();
    EXPECT_EQ(page->FlashCount(), 0) << "only a finished set flashes its badge";
    EXPECT_EQ(Dots(), "100");
}

/// The player left the event with the first set's last mission done and its reward waiting.
class SpecialEventMissionsCarouselSetEnds : public SpecialEventMissionsCarousel
{
protected:
    void BeforeEntering() override { Testing::SpecialEvents::SaveTheFirstSetsLastMissionWaiting(); }
};

TEST_F(SpecialEventMissionsCarouselSetEnds, TheFinishedSetFlashesItsBadgeOnceThenItsRewardThenTheNextPage)
{
    const auto panels = screen->Panels(0);
    ASSERT_EQ(panels.size(), 3u);
    // Index 2 is the last of the set's three missions, the one whose reward was saved as waiting.
    panels[2]->TakeReward();
    host->RunFor(0.5);
    ClaimReward(*host); // the mission's fish

    auto* page = widget->Page(0)->GetComponent<SpecialEventPreviewSet>();
    ASSERT_NE(page, nullptr);
    // ClaimReward has already run half a second past the popup's closing, and the flash must still
    // be going on then.
    EXPECT_TRUE(page->IsFlashing());
    EXPECT_EQ(page->FlashCount(), 1);
    const auto spark = UiTestHooks::Read(UiTestHooks::PathOf(page->GetGameObject()) + "/Header/BadgeIcon/BadgeSpark1");
    EXPECT_TRUE(spark.has_value() && spark->active) << "the sparks come on with the flash";
    EXPECT_FALSE(RewardShown()) << "the badge is shown once its flash is over";
    // The flash is under way already, so running its whole rise again is enough to reach the top,
    // where the text changes.
    host->RunFor(SpecialEventPreviewSet::kFlashUp);
    const auto info = UiTestHooks::Read(UiTestHooks::PathOf(page->GetGameObject()) + "/Header/SetReward");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->term, "SpecialEventMissions_BadgeAchieved") << "at the top of the flash";
    // Stepping until the popup shows spares the test from knowing how long the rest of the flash
    // takes.
    EXPECT_TRUE(StepUntil(*host, [] { return RewardShown(); }));
    EXPECT_EQ(page->FlashCount(), 1);
    host->RunFor(0.5);
    ClaimReward(*host); // the badge

    // Claiming the badge is what moves the screen on: the page index goes from 0 to 1 without a
    // click on a dot or button.
    EXPECT_EQ(screen->CurrentPage(), 1);
    EXPECT_EQ(Dots(), "010");
    host->RunFor(0.5);
    EXPECT_LT(OffCentre(widget->Page(1), "PagesWindow"), 1.0f) << "slid on to the next set";
    const auto bars = progress->Bars();
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_TRUE(bars[0]->ShowsFull());
    EXPECT_FLOAT_EQ(bars[1]->Slider()->Value(), 0.0f);
    // Covers each page, as the slide must neither leave the first badge flashing nor start
    // another.
    for (int i = 0; i < widget->PageCount(); i++)
    {
        EXPECT_FALSE(widget->Page(i)->GetComponent<SpecialEventPreviewSet>()->IsFlashing()) << "page " << i;
    }

    // Opened again, the finished set does not flash a second time.
    Game::ScreenView::Find(kScreen)->Hide();
    host->RunFor(1.0);
    Open();
    for (int i = 0; i < widget->PageCount(); i++)
    {
        // Page 0 counted one flash before the screen was hidden and counts none now, so the count
        // starts again with each opening. The dots still show the second page, because the
        // finished set stays finished.
        EXPECT_EQ(widget->Page(i)->GetComponent<SpecialEventPreviewSet>()->FlashCount(), 0) << "page " << i;
    }
    EXPECT_EQ(Dots(), "010");
}

} // namespace
