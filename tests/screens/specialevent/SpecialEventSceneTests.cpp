/*
 * Plays the special event from start to finish in a headless game and checks what a player would
 * see and keep. A fixture prepares the data directory, boots into the tower, notes its coins and
 * floor levels, enters the event and waits for its modules, so a test body begins inside the
 * loaded event. From there tests click UI nodes by path or call screens directly, advance game
 * time by hand, and read the result back through the helpers below. Time moves only when the host
 * is stepped or run, so the waits between an action and its checks are part of each test. Derived
 * fixtures hook into the same start-up to save mission progress before entering or to rasterise
 * sprites for picture comparisons.
 */
#include "economy/currencies/CurrencyConditions.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/improvements/GeneralImprovementsConditions.h"
#include "engagement/badges/Badge.h"
#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsPersistenceManager.h"
#include "engagement/missions/MissionsProvider.h"
#include "engagement/missions/MissionsSettings.h"
#include "engagement/timedevents/TimerEventsController.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/ScenesManager.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/rewards/NotifyIcon.h"
#include "screens/specialevent/SpecialEventCommon.h"
#include "screens/specialevent/SpecialEventMissionsPreview.h"
#include "screens/specialevent/SpecialEventScene.h"
#include "screens/specialevent/SpecialEventTestSupport.h"
#include "screens/store/RewardScreen.h"
#include "support/HeadlessGame.h"
#include "support/PictureCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Testing::SpecialEvents::StepUntil;

using ELook = Screens::SpecialEvent::SpecialEventMissionPanel::ELook;
using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;

// Serves as the predicate for StepUntil after Begin, so it has to answer false rather than fail
// while the change of scene is still under way. The null test therefore comes before the IsLoaded
// call.
bool Loaded(App::GameHost& host, const char* modules)
{
    auto* manager = host.GetEngine().GetResources().Load<Framework::ModulesManager>(modules);
    return manager != nullptr && manager->IsLoaded() && Framework::ScenesManager::IsActive();
}

// Each prefix ends in a slash, so a caller appends just the node's name, as in kHudTabs followed
// by EventTabExit.
constexpr const char* kHudTabs = "EventMenu/EventMenuView/EventTabs/";
constexpr const char* kMenuTabs = "EventMenu/EventMenuView/SpecialEventMenu/Panel/Tabs/";
constexpr const char* kMenuContent = "EventMenu/EventMenuView/SpecialEventMenu/Panel/Content/";

/// Presses a tab of the menu's strip (its toolkit button answers no click result of its own).
void PressTab(const std::string& tab)
{
    // Both answers count as a press, so this proves little about the outcome. Callers confirm the
    // switch afterwards by checking which screen is open.
    const EClickResult result = UiTestHooks::Click(std::string(kMenuTabs) + tab);
    EXPECT_TRUE(result == EClickResult::Clicked || result == EClickResult::Blocked) << tab;
}

bool StripShown()
{
    // A node that cannot be read counts as not shown, the same as an inactive one.
    const auto strip = UiTestHooks::Read("EventHud/MissionsStrip");
    return strip.has_value() && strip->active;
}

bool IsOpen(const char* assetKey)
{
    // False covers both a view that was not found and one that is hidden, so checks for a closed
    // screen hold in either case.
    Game::ScreenView* view = Game::ScreenView::Find(assetKey);
    return view != nullptr && view->IsVisible();
}

Economy::CurrencyController& Currency(const char* key)
{
    // Looked up afresh on each call, because tests ask before, during and after the event. The
    // result is a reference to the controller itself, which lets other checks compare currencies
    // by address.
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    EXPECT_NE(economy, nullptr);
    return *economy->GetCurrency(key);
}

/// The tower's floor levels, in floor order.
std::vector<uint32_t> Floors()
{
    // Stays empty when the generators module or its controller is absent. Comparing two of these
    // lists checks the number of floors as well as each level in order.
    std::vector<uint32_t> levels;
    auto* tower = dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    if (tower != nullptr && tower->Controller() != nullptr)
    {
        for (const auto& floor : tower->Controller()->Generators())
        {
            levels.push_back(floor->Level());
        }
    }
    return levels;
}

Engagement::Missions::MissionsController& EventMissions()
{
    // Asks for the event's own missions module by name. It is looked up each time, so the set
    // index and current missions are read as they stand at that moment.
    auto* module =
        dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get("SpecialEventMissions"));
    EXPECT_TRUE(module != nullptr && module->Controller() != nullptr);
    return *module->Controller();
}

bool BadgeOwned(const char* key)
{
    // Reads ownership from the badge asset of the current engine; an asset that fails to load
    // reads as not owned.
    const auto* badge = Platform::Engine::Current().GetResources().Load<Engagement::Badges::Badge>(key);
    return badge != nullptr && badge->Owned();
}

/// Closes the reward popup the way a player does: a tap to claim, then its closing motion.
void ClaimReward(App::GameHost& host)
{
    // A failed ASSERT in a helper returns from the helper alone, so the calling test would carry
    // on. The popup must already be visible on entry, which is why callers run the game for a
    // moment first.
    auto* view = Screens::Store::RewardView::Find();
    ASSERT_TRUE(view != nullptr && view->IsVisible());
    ASSERT_TRUE(StepUntil(host, [&] {
        auto* screen = dynamic_cast<Screens::Store::RewardScreen*>(view->ScreenInstance());
        return screen != nullptr && screen->IsClaimable();
    }));
    // Advances whenever the screen is claimable and lets 0.1 seconds pass between tries, until the
    // view hides. The screen instance is fetched again and checked for null in each pass instead
    // of being kept across steps.
    while (view->IsVisible())
    {
        if (auto* screen = dynamic_cast<Screens::Store::RewardScreen*>(view->ScreenInstance());
            screen != nullptr && screen->IsClaimable())
        {
            screen->Next();
        }
        host.RunFor(0.1);
    }
    host.RunFor(0.5); // its closing motion
}

/// The set's mission indices of a page's panels, top to bottom as the page lists them.
std::vector<size_t> ShownOrder(const Screens::SpecialEvent::SpecialEventMissions& screen, int page)
{
    // The panels are indexed by mission, whereas the order on screen is the order of their
    // transforms under the shared parent. Walking the children and looking up each one's panel
    // index turns one into the other: children standing as panel 1, panel 2, panel 0 give {1, 2,
    // 0}.
    const auto panels = screen.Panels(page);
    std::vector<size_t> order;
    // The first panel's parent is taken as the list for the whole page. No panels, a null first
    // panel or a missing parent gives an empty order.
    const Platform::Transform* list =
        !panels.empty() && panels[0] != nullptr ? panels[0]->GetGameObject().GetTransform().Parent() : nullptr;
    if (list == nullptr)
    {
        return order;
    }
    for (const Platform::Transform* row : list->Children())
    {
        // Rows are matched by the address of their transform. A child that belongs to no panel is
        // skipped, so other objects in the list do not shift the indices.
        const auto found = std::find_if(panels.begin(), panels.end(), [row](const auto* panel) {
            return panel != nullptr && &panel->GetGameObject().GetTransform() == row;
        });
        if (found != panels.end())
        {
            order.push_back(static_cast<size_t>(found - panels.begin()));
        }
    }
    return order;
}

/// The bouncing mark beside a panel's take-reward button.
Screens::Rewards::NotifyIcon* Mark(const Screens::SpecialEvent::SpecialEventMissionPanel& panel)
{
    // Looks at direct children only and returns the first match, even if its object is inactive.
    // Callers that expect a hidden mark check ActiveInHierarchy on the result.
    for (Platform::Transform* child : panel.GetGameObject().GetTransform().Children())
    {
        if (auto* mark = child->GetGameObject().GetComponent<Screens::Rewards::NotifyIcon>())
        {
            return mark;
        }
    }
    return nullptr;
}

/// Whether the mark is up and hops over the next two seconds.
bool Bounces(App::GameHost& host, Screens::Rewards::NotifyIcon& mark)
{
    // A hidden mark answers false at once. Otherwise the check uses up two seconds of game time,
    // so anything timed by the caller moves on as well.
    auto* rect = dynamic_cast<Platform::RectTransform*>(&mark.GetGameObject().GetTransform());
    if (rect == nullptr || !mark.GetGameObject().ActiveInHierarchy())
    {
        return false;
    }
    // The height at the moment of the call is the baseline, wherever in its hop the mark happens
    // to be.
    const float rest = rect->AnchoredPosition().y;
    float highest = rest;
    // Forty samples 0.05 seconds apart make the two seconds. Only the highest sample counts, and
    // it must exceed the baseline by more than 10 units: starting at 20, a peak of 30 is not
    // enough but 31 is.
    for (int i = 0; i < 40; i++)
    {
        host.RunFor(0.05);
        highest = std::max(highest, rect->AnchoredPosition().y);
    }
    return highest > rest + 10.0f;
}

/// A returning player whose special event is open (drawn to be the coral reef) enters it.
class SpecialEventScene : public testing::Test
{
protected:
    // The hooks are called from here and not from a constructor, because virtual calls reach a
    // derived fixture's override only once the object is fully built. The data directory, launch
    // link and sprite choice are all set before Boot.
    void SetUp() override
    {
        Testing::SpecialEvents::OpenTheCoralReefEvent(game.DataDir());
        // Started from the event's link: the notice answers it once, not again back from the event.
        game.SetLaunchUrl("tidemoor-idle://special-event");
        if (Pictures())
        {
            game.RasteriseSprites();
        }
        host = game.Boot();
        host->RunFor(0.3);
        auto* controller = Screens::SpecialEvent::EventsController("SpecialEvents");
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->State(), Screens::SpecialEvent::EEventState::Available);
        // The tower's state is noted before Begin, as the baseline that the return from the event
        // is compared with.
        coins = Currency("Coins").Value();
        floors = Floors();
        // Runs while the tower is still loaded, after Boot and before Begin, so progress saved
        // here is in place by the time the event's modules load.
        BeforeEntering();
        controller->Begin();
        // Begin only sets the change of scene going; the modules are ready some steps later. Tests
        // may reach for the event's modules and HUD nodes only after this wait.
        ASSERT_TRUE(StepUntil(*host, [&] { return Loaded(*host, "SpecialEventModules"); }));
        host->RunFor(0.6);
    }

    /// In the tower, before the event is entered.
    virtual void BeforeEntering() { }

    /// The sprites are rasterised for a picture.
    virtual bool Pictures() const { return false; }

    void TearDown() override
    {
        // The framework calls TearDown even after a fatal failure in SetUp, so a host that booted
        // is still quit. If none was created there is nothing to do.
        if (host)
        {
            Testing::HeadlessGame::Quit(*host);
        }
    }

    // Declared before the host because members are destroyed in reverse order: the host goes
    // first, while the game that booted it still exists.
    Testing::HeadlessGame game;
    std::unique_ptr<App::GameHost> host;
    double coins = 0.0;
    std::vector<uint32_t> floors;
};

TEST_F(SpecialEventScene, WelcomesOncePayingTheEntryBadgeAndGoesBackToAnUnchangedTower)
{
    EXPECT_TRUE(Game::GameStateManager::IsSpecialEvent());
    ASSERT_TRUE(IsOpen("SpecialEventWelcome"));
    EXPECT_EQ(
        UiTestHooks::Click("SpecialEventScreens/SpecialEventWelcomeView/SpecialEventWelcome/Panel/Enter"),
        EClickResult::Clicked);
    // The badge is owned as soon as the button is clicked, before its popup has been claimed.
    EXPECT_TRUE(BadgeOwned("BadgeCoralReefEntry"));
    host->RunFor(0.5);
    ClaimReward(*host);
    // The welcome has closed by the time its reward popup is done, leaving the bottom strip free
    // to be clicked.
    ASSERT_FALSE(IsOpen("SpecialEventWelcome"));

    // The bottom strip opens the menu on the exit tab, which hides the missions strip behind it.
    ASSERT_EQ(UiTestHooks::Click(std::string(kHudTabs) + "EventTabExit"), EClickResult::Clicked);
    host->RunFor(0.6);
    ASSERT_TRUE(IsOpen("SpecialEventExit"));
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::SpecialEvent_Exit);
    EXPECT_FALSE(StripShown());
    // The fishes tab takes its place and gives the strip back.
    PressTab("TabFishes");
    host->RunFor(0.6);
    EXPECT_FALSE(IsOpen("SpecialEventExit"));
    ASSERT_TRUE(IsOpen("SpecialEventFishesTab"));
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::Fishes);
    EXPECT_TRUE(StripShown());
    PressTab("TabExit");
    host->RunFor(0.6);
    ASSERT_TRUE(IsOpen("SpecialEventExit"));
    EXPECT_EQ(UiTestHooks::Click(std::string(kMenuContent) + "SpecialEventExit/Exit"), EClickResult::Clicked);
    ASSERT_TRUE(Testing::HeadlessGame::WaitUntilLoaded(*host, true));
    EXPECT_FALSE(Game::GameStateManager::IsSpecialEvent());
    // The tower must come back with the coins and floor levels noted in SetUp, while the badge
    // earned in the event stays owned.
    EXPECT_DOUBLE_EQ(Currency("Coins").Value(), coins);
    EXPECT_EQ(Floors(), floors);
    EXPECT_TRUE(BadgeOwned("BadgeCoralReefEntry"));
    // Gives the notice a full second in which it could appear before its absence is checked.
    host->RunFor(1.0);
    EXPECT_FALSE(IsOpen("SpecialEventNotice")) << "the launch link was answered before the event";

    // Back in the event, the badge is owned: no welcome.
    Screens::SpecialEvent::EventsController("SpecialEvents")->Begin();
    ASSERT_TRUE(StepUntil(*host, [&] { return Loaded(*host, "SpecialEventModules"); }));
    // The same allowance for the welcome, which on the first entry was already open after 0.6
    // seconds.
    host->RunFor(1.0);
    EXPECT_FALSE(IsOpen("SpecialEventWelcome"));
}

// The welcome's title stays on its ribbon and the counters stay on the screen.
TEST_F(SpecialEventScene, TheWelcomeTitleAndTheCountersKeepInsideTheirPlaces)
{
    ASSERT_TRUE(IsOpen("SpecialEventWelcome"));
    Platform::GameObject* title =
        UiTestHooks::Find("SpecialEventScreens/SpecialEventWelcomeView/SpecialEventWelcome/Panel/Ribbon/Title");
    ASSERT_NE(title, nullptr);
    auto* label = title->GetComponent<Platform::UI::Label>();
    ASSERT_NE(label, nullptr);
    // The title is laid out in its own rectangle at scale 1. One line shows that it did not wrap,
    // and the width check catches a single line that runs past the edge.
    const Platform::Rect size = title->GetTransform().AsRect()->RectInRoot();
    const Platform::Text::TextLayout& shown =
        label->LayoutFor(host->GetEngine().GetFonts(), 1.0f, size.width, size.height);
    EXPECT_EQ(shown.LineCount(), 1) << shown.PlainText();
    EXPECT_LE(shown.width, size.width);

    // A rich tower's coins still fit their counter.
    Platform::GameObject* coinsValue = UiTestHooks::Find("EventHud/Coins/CoinsValue");
    ASSERT_NE(coinsValue, nullptr);
    // Written straight to the label, so the test needs no such fortune. The colour tags take no
    // room: the plain text is the seven characters 999.96T, and the width is measured for those.
    coinsValue->GetComponent<Platform::UI::Label>()->SetText("999.96<color=#E39B0B>T</color>");
    const Platform::Rect coinsRect = coinsValue->GetTransform().AsRect()->RectInRoot();
    const Platform::Text::TextLayout& coinsShown = coinsValue->GetComponent<Platform::UI::Label>()->LayoutFor(
        host->GetEngine().GetFonts(), 1.0f, coinsRect.width, coinsRect.height);
    EXPECT_EQ(coinsShown.PlainText(), "999.96T");
    EXPECT_LE(coinsShown.width, coinsRect.width);

    const auto screen = UiTestHooks::Read("EventHud");
    ASSERT_TRUE(screen.has_value());
    // Both the left and the right edge of each counter must lie within the HUD's rectangle;
    // vertical placement is not checked.
    for (const char* counter : {"EventHud/Coins", "EventHud/Pearls"})
    {
        const auto node = UiTestHooks::Read(counter);
        ASSERT_TRUE(node.has_value()) << counter;
        EXPECT_GE(node->rect.x, screen->rect.x) << counter;
        EXPECT_LE(node->rect.x + node->rect.w, screen->rect.x + screen->rect.w) << counter;
    }
}

TEST_F(SpecialEventScene, TheFirstSetIsPlayedInTheFishesTabAndTheRewardsItPays)
{
    // Hidden directly, because pressing Enter would bring up the entry badge's popup ahead of the
    // rewards this test claims.
    Game::ScreenView::Find("SpecialEventWelcome")->Hide();
    host->RunFor(0.5);
    auto* strip = host->GetEngine().FindObjectOfType<Screens::SpecialEvent::SpecialEventMissionsFoldout>();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->Waiting(), 0);
    ASSERT_EQ(EventMissions().CurrentMissions().size(), 3u);
    // The bar's colour while nothing waits. It must differ once rewards wait and be back to this
    // value when the next set begins.
    const auto idleBar = UiTestHooks::Read("EventHud/MissionsStrip/StripProgress");
    ASSERT_TRUE(idleBar.has_value());
    // The player folds the strip away: it shrinks to its button row.
    const float openHeight = UiTestHooks::Read("EventHud/MissionsStrip")->rect.h;
    ASSERT_EQ(UiTestHooks::Click("EventHud/MissionsStrip/StripFoldout"), EClickResult::Clicked);
    host->RunFor(0.3);
    EXPECT_FALSE(strip->IsOpen());
    // Under half the open height counts as folded, so the exact height of the button row may
    // change freely.
    EXPECT_LT(UiTestHooks::Read("EventHud/MissionsStrip")->rect.h, openHeight * 0.5f);
    EXPECT_FALSE(UiTestHooks::Read("EventHud/MissionsStrip/StripIcons")->active);

    // Three fishes bought in the event's fishes tab finish the two buying missions.
    Currency("Coins").Add(1e7);
    // The counter is found through the currency object it shows, and is credited with the same
    // amount as the currency itself.
    Game::CurrencyView* counter = Game::CurrencyView::Of(&Currency("Coins"));
    ASSERT_NE(counter, nullptr) << "the event's HUD counts the coins the tab spends";
    counter->Add(1e7);
    host->RunFor(0.2);
    const auto badge = UiTestHooks::Read(std::string(kHudTabs) + "EventTabFishes/EventTabFishesBadge");
    EXPECT_TRUE(badge.has_value() && badge->active) << "the strip's fishes tab shows what became affordable";
    ASSERT_EQ(UiTestHooks::Click(std::string(kHudTabs) + "EventTabFishes"), EClickResult::Clicked);
    host->RunFor(1.0);
    ASSERT_TRUE(IsOpen("SpecialEventFishesTab"));
    ASSERT_EQ(UiTestHooks::Click(std::string(kMenuContent) + "Fishes/FishesPanel/BuyAll"), EClickResult::Clicked);
    host->RunFor(1.0);
    // The test folded the strip and never clicks it open again, so finding it open here shows that
    // the waiting rewards unfolded it.
    EXPECT_EQ(strip->Waiting(), 2);
    EXPECT_TRUE(strip->IsOpen()) << "a waiting reward unfolds the strip";
    host->RunFor(0.3);
    EXPECT_FLOAT_EQ(UiTestHooks::Read("EventHud/MissionsStrip")->rect.h, openHeight);
    EXPECT_NE(UiTestHooks::Read("EventHud/MissionsStrip/StripProgress")->color, idleBar->color)
        << "the bar behind the progress says a reward waits";
    ASSERT_EQ(UiTestHooks::Click("EventMenu/EventMenuView/SpecialEventMenu/Panel/Close"), EClickResult::Clicked);
    host->RunFor(0.6);

    Game::ScreenView::Find("SpecialEventMissionsScreen")->Show();
    host->RunFor(0.6);
    auto* screen =
        Game::ScreenView::Find("SpecialEventMissionsScreen")->ScreenAs<Screens::SpecialEvent::SpecialEventMissions>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->CurrentPage(), 0);
    // An index stands for the same mission for the whole test, even when the rows change places.
    // After each popup the panels are asked for again instead of being reused from this copy.
    auto panels = screen->Panels(0);
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[0]->Look(), ELook::TakeReward);
    EXPECT_EQ(panels[1]->Look(), ELook::TakeReward);
    // The third mission still runs because it counts pearls, and none have been paid out yet. The
    // next page is locked for as long as this set is the current one.
    EXPECT_EQ(panels[2]->Look(), ELook::Active);
    EXPECT_EQ(screen->Panels(1)[0]->Look(), ELook::Locked);
    // A mission not begun is greyed: its icons are dimmed, a running one's are not.
    ASSERT_NE(screen->Panels(1)[0]->Icon(), nullptr);
    EXPECT_LT(screen->Panels(1)[0]->Icon()->Color().a, 1.0f);
    EXPECT_EQ(panels[2]->Icon()->Color(), Platform::Render::Color::White());
    EXPECT_EQ(ShownOrder(*screen, 0), (std::vector<size_t>{0, 1, 2}));
    // A waiting reward's button carries a bouncing mark; a running mission has none.
    ASSERT_NE(Mark(*panels[0]), nullptr);
    EXPECT_TRUE(Bounces(*host, *Mark(*panels[0])));
    EXPECT_FALSE(Mark(*panels[2])->GetGameObject().ActiveInHierarchy());

    // Their pearls are the third mission's pearls earned.
    const double pearls = Currency("Pearls").Value();
    panels[0]->TakeReward();
    // One step is enough for the payment: the first five pearls arrive with the taking of the
    // reward, not with the closing of its popup.
    host->Step();
    EXPECT_DOUBLE_EQ(Currency("Pearls").Value(), pearls + 5.0);
    EXPECT_TRUE(screen->InSequence()) << "the close button waits for the reward popup";
    EXPECT_FALSE(Mark(*panels[0])->GetGameObject().ActiveInHierarchy()) << "taken: the mark goes at once";
    EXPECT_EQ(ShownOrder(*screen, 0), (std::vector<size_t>{0, 1, 2})) << "it moves once the popup has closed";
    // Lets the popup open, since ClaimReward requires it to be visible straight away.
    host->RunFor(0.5);
    ClaimReward(*host);
    host->RunFor(0.1);
    EXPECT_FALSE(screen->InSequence());
    EXPECT_EQ(screen->Panels(0)[0]->Look(), ELook::Completed);
    EXPECT_FALSE(Mark(*screen->Panels(0)[0])->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(ShownOrder(*screen, 0), (std::vector<size_t>{1, 2, 0})) << "behind the running missions";
    // Mission 1 pays another five pearls. The two payments bring the total to ten above the start,
    // which finishes mission 2 and turns it from Active to TakeReward without any further action.
    screen->Panels(0)[1]->TakeReward();
    host->RunFor(0.5);
    ClaimReward(*host);
    host->RunFor(0.1);
    EXPECT_DOUBLE_EQ(Currency("Pearls").Value(), pearls + 10.0);
    ASSERT_EQ(screen->Panels(0)[2]->Look(), ELook::TakeReward);
    // Traced through the claims, the order goes from {0, 1, 2} to {1, 2, 0} and then {2, 0, 1}: a
    // completed row moves to the end, behind those completed earlier.
    EXPECT_EQ(ShownOrder(*screen, 0), (std::vector<size_t>{2, 0, 1})) << "behind those finished before it";
    EXPECT_TRUE(Bounces(*host, *Mark(*screen->Panels(0)[2]))) << "the third one's reward waits";

    // The last reward of a set brings two popups, the mission's own and then the set's badge, so
    // it needs two claims with a pause between them.
    screen->Panels(0)[2]->TakeReward();
    host->RunFor(0.5);
    // The text has to be read before ClaimReward, which closes the popup.
    const auto fish = UiTestHooks::Read("SpecialEventScreens/RewardView/Reward/RewardPanel/RewardText");
    ASSERT_TRUE(fish.has_value());
    EXPECT_EQ(fish->text, "Mint Ray") << "the fish's name, not its asset's";
    ClaimReward(*host); // the mission's fish
    host->RunFor(3.0);  // the badge's flash, then its reward popup
    ClaimReward(*host); // the set's badge
    host->RunFor(0.1);
    EXPECT_TRUE(BadgeOwned("BadgeEventSet1"));
    // Completing the set moves both the current set and the shown page from 0 to 1, and nothing is
    // waiting in the new set.
    EXPECT_EQ(EventMissions().CurrentMissionsSetIndex(), 1);
    EXPECT_EQ(screen->CurrentPage(), 1);
    EXPECT_EQ(strip->Waiting(), 0);
    EXPECT_EQ(UiTestHooks::Read("EventHud/MissionsStrip/StripProgress")->color, idleBar->color);
}

TEST_F(SpecialEventScene, EverySetAsksOnlyForWhatTheEventSceneOffers)
{
    auto* module =
        dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get("SpecialEventMissions"));
    ASSERT_TRUE(module != nullptr && module->Settings() != nullptr);
    const auto sets = module->Settings()->MissionsSets();
    ASSERT_FALSE(sets.empty());
    // Guards the mission data itself: a set that needs anything the event cannot supply would
    // leave the player stuck, since the next set opens only after the current one is complete.
    for (size_t index = 0; index < sets.size(); index++)
    {
        // Fishes bought in the tab, or pearls earned, which only the set's own rewards pay there.
        double pearlsPaid = 0.0;
        double pearlsAsked = 0.0;
        for (const Engagement::Missions::MissionModel* mission : sets[index]->Missions())
        {
            const Framework::ICondition* goal = mission->CompleteCondition();
            const auto* pearls = dynamic_cast<const Economy::ChangeCurrencyValueCondition*>(goal);
            // Just two kinds of goal are accepted, an improvement purchase or a change in pearls.
            // A currency goal for anything else, coins for instance, fails here.
            ASSERT_TRUE(
                dynamic_cast<const Economy::Improvements::GeneralImprovementPurchaseCondition*>(goal) != nullptr
                || (pearls != nullptr && pearls->Currency() == &Currency("Pearls")))
                << "set " << index << ", mission " << mission->Key();
            pearlsAsked += pearls != nullptr ? pearls->ComputeTarget() : 0.0;
            // The reward of a mission that itself asks for pearls is left out, because it is paid
            // only after that goal is met and cannot help to reach it. Two buying missions paying
            // 5 each, as in the first set, allow pearl goals of up to 10 together.
            if (const auto* reward = dynamic_cast<const Economy::CurrencyReward*>(mission->Reward());
                reward != nullptr && reward->Currency() == &Currency("Pearls") && pearls == nullptr)
            {
                pearlsPaid += reward->CurrencyValue();
            }
        }
        EXPECT_GE(pearlsPaid, pearlsAsked) << "set " << index << " cannot be finished in the event";
    }
}

/// The player left the event with the first set's last mission done and its reward waiting.
class SpecialEventSceneLastMissionWaits : public SpecialEventScene
{
protected:
    // Called by SetUp in the tower, so the event loads with two missions completed and the third
    // ready to be claimed.
    void BeforeEntering() override { Testing::SpecialEvents::SaveTheFirstSetsLastMissionWaiting(); }
};

TEST_F(SpecialEventSceneLastMissionWaits, TheLastRewardOfASetGoesOnWithItsBadgeAndTheNextSet)
{
    Game::ScreenView::Find("SpecialEventWelcome")->Hide();
    host->RunFor(0.5);
    // A finished mission does not end its set: the index stays at 0 until the reward has been
    // taken.
    ASSERT_EQ(EventMissions().CurrentMissionsSetIndex(), 0);
    Game::ScreenView::Find("SpecialEventMissionsScreen")->Show();
    host->RunFor(0.6);
    auto* screen =
        Game::ScreenView::Find("SpecialEventMissionsScreen")->ScreenAs<Screens::SpecialEvent::SpecialEventMissions>();
    ASSERT_NE(screen, nullptr);
    const auto panels = screen->Panels(0);
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[0]->Look(), ELook::Completed);
    EXPECT_EQ(panels[1]->Look(), ELook::Completed);
    ASSERT_EQ(panels[2]->Look(), ELook::TakeReward);
    EXPECT_EQ(ShownOrder(*screen, 0), (std::vector<size_t>{2, 0, 1})) << "the running mission leads";

    // The rest must follow from this one reward, although the first two were taken in an earlier
    // visit and this screen never saw them claimed.
    panels[2]->TakeReward();
    host->RunFor(0.5);
    ClaimReward(*host); // the mission's fish
    // Closing the first popup does not end the sequence. It stays on until the badge's popup is
    // claimed too, so the check is repeated with the opposite result further down.
    EXPECT_TRUE(screen->InSequence()) << "the set's badge comes next";
    EXPECT_EQ(ShownOrder(*screen, 0), (std::vector<size_t>{0, 1, 2})) << "behind the finished ones, before the flash";
    // Ownership comes before the show: the badge already belongs to the player while its flash and
    // popup are still to come.
    EXPECT_TRUE(BadgeOwned("BadgeEventSet1"));
    host->RunFor(3.0);  // the badge's flash, then its reward popup
    ClaimReward(*host); // the badge
    host->RunFor(0.1);
    EXPECT_FALSE(screen->InSequence());
    EXPECT_EQ(EventMissions().CurrentMissionsSetIndex(), 1);
    EXPECT_EQ(screen->CurrentPage(), 1);
    // The first mission of the new set starts running without the screen being reopened.
    EXPECT_EQ(screen->Panels(1)[0]->Look(), ELook::Active);
    EXPECT_EQ(screen->Panels(1)[0]->Icon()->Color(), Platform::Render::Color::White()) << "no longer greyed";
    EXPECT_EQ(screen->Panels(0)[2]->Look(), ELook::Completed);
}

/// The missions screen over the event's scene, drawn on the software surface.
class SpecialEventScenePicture : public SpecialEventSceneLastMissionWaits
{
protected:
    // Read by SetUp before Boot. Inheriting the saved progress gives the picture both completed
    // rows and one with its reward waiting.
    bool Pictures() const override { return true; }
};

TEST_F(SpecialEventScenePicture, TheMissionsScreen)
{
    Game::ScreenView::Find("SpecialEventWelcome")->Hide();
    host->RunFor(0.5);
    Game::ScreenView::Find("SpecialEventMissionsScreen")->Show();
    // Lets the opening motion finish, so the picture is taken of a screen at rest.
    host->RunFor(1.0);
    // Rendering goes to a software device of fixed size, which keeps the pixels independent of a
    // window. The stored picture has to be of the same 1080 by 1920 frame.
    auto device = Platform::Render::SdlRenderDevice::CreateSoftware(1080, 1920);
    host->Step();
    host->GetEngine().GetRenderPipeline().Render(*device);
    EXPECT_TRUE(Testing::MatchesStoredPicture(
        device->ReadPixels(), std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "pictures", "SpecialEventMissions"));
}

TEST_F(SpecialEventScenePicture, TheSceneWithItsTabStrip)
{
    Game::ScreenView::Find("SpecialEventWelcome")->Hide();
    // The missions screen stays closed here, so the picture shows the event's scene and HUD alone,
    // with the same saved progress behind them.
    host->RunFor(1.0);
    auto device = Platform::Render::SdlRenderDevice::CreateSoftware(1080, 1920);
    host->Step();
    host->GetEngine().GetRenderPipeline().Render(*device);
    // Compared under a name of its own, so this picture and that of the missions screen can be
    // renewed separately.
    EXPECT_TRUE(Testing::MatchesStoredPicture(
        device->ReadPixels(), std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "pictures", "SpecialEventScene"));
}

} // namespace
