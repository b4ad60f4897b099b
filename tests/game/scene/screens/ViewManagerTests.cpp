/*
 * Checks the ViewManager's stack of screens and the views that feed it. Some tests push bare
 * screens by hand, to look at the stack alone; others go through a view, which builds its screen
 * from a template over later frames, pushes it, takes it off when hiding starts and releases it
 * once hidden. Around the stack they follow the current identifier, the notices switch and the
 * camera lock. All of these are reached through static calls, so the fixture resets the manager
 * and the tutorial flag around each of its tests.
 */
#include "app/GameTypes.h"
#include "game/scene/hud/NoticePanel.h"
#include "game/scene/screens/ScreenBehaviour.h"
#include "game/scene/screens/View.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/GameStateManager.h"
#include "platform/tween/TweenTargets.h"
#include "support/TestEngine.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Game::ViewManager;
using EScreen = Game::ViewManager::EScreen;

namespace {

/// A screen whose hiding takes a while, as a sliding panel's would.
class SlidingScreen final : public Game::Screen
{
public:
    // Public because the tests advance by this time plus a margin of 0.1 s to get past the end of
    // a hide.
    static constexpr double kHideTime = 0.3;

protected:
    // Calling done late opens a gap of 0.3 s in which the screen is no longer visible but not yet
    // fully hidden. The camera lock test depends on that gap.
    void PlayHideAnimation(std::function<void()> done) override
    {
        Platform::Engine::Current().GetTweens().DelayedCall(&GetGameObject(), kHideTime, std::move(done));
    }
};

/// A view that shows its screen with an identifier, or as a popup without one.
class SlidingView final : public Game::View<SlidingScreen>
{
public:
    void Show() { ShowScreen(id); }

    std::optional<EScreen> id;
    // Not owned: the test's vector has to outlive any build that the view still finishes.
    std::vector<std::string>* journal = nullptr;

protected:
    void InitializeScreen(Game::ScreenBehaviour& screen) override
    {
        // The base call keeps the view's own set-up. The entry after it is written once per screen
        // built, which shows whether requests shared a creation.
        View::InitializeScreen(screen);
        if (journal != nullptr)
        {
            journal->push_back("initialize");
        }
    }
};

class ScreenStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ViewManager::ResetForTests();
        // The flag is static and makes Back keep screens open, so one left set by another test
        // would change the results here.
        Game::GameStateManager::SetIsTutorialActive(false);
        auto& engine = t.Engine();
        App::RegisterGameTypes(engine);
        engine.ComponentTypes().Register<SlidingScreen>("SlidingScreen");
        engine.GetResources().AddSource("SlidingScreen", R"({"type": "SceneLayout", "fields": {"objects": [
              {"name": "Screen", "rect": true, "components": [{"type": "SlidingScreen"}]}]}})");
        engine.CreateGameObject("ViewManager").AddComponent<ViewManager>();
    }

    void TearDown() override
    {
        Game::GameStateManager::SetIsTutorialActive(false);
        ViewManager::ResetForTests();
    }

    /// A screen already in the scene, shown and pushed.
    SlidingScreen& Open(std::optional<EScreen> id)
    {
        auto& screen = t.Engine().CreateGameObject("Open", nullptr, true).AddComponent<SlidingScreen>();
        EXPECT_TRUE(screen.Show());
        // There is no view to push the screen, so it is added by hand. For the same reason it
        // stays on the stack until a test removes it, directly or through an owner.
        id ? ViewManager::Add(screen, *id) : ViewManager::Add(screen);
        return screen;
    }

    // Only sets the view up: nothing is built until Show or ExecuteWhenScreenIsCreate asks for the
    // screen.
    SlidingView& MakeView(std::optional<EScreen> id)
    {
        auto& view = t.Engine().CreateGameObject("View", nullptr, true).AddComponent<SlidingView>();
        view.SetAssetKey("SlidingScreen");
        view.id = id;
        return view;
    }

    Testing::TestEngine t;
};

struct NoticesCase
{
    // A plain number, cast to the enum in the test, so that the cases pin the numeric values and
    // not just the names.
    int id;
    bool allowed;
};

void PrintTo(const NoticesCase& c, std::ostream* os)
{
    *os << "screen " << c.id;
}

// Has no engine and no fixture, so CanShowNotices must answer from the identifier alone.
class NoticesByScreen : public ::testing::TestWithParam<NoticesCase>
{ };

} // namespace

TEST_P(NoticesByScreen, BlocksOnlyTheSpinWheelTheDealAndThePiggyBank)
{
    EXPECT_EQ(ViewManager::CanShowNotices(static_cast<EScreen>(GetParam().id)), GetParam().allowed);
}

// The blocked values are 8, 19 and 20. Their neighbours 7, 9, 18 and 21 are listed as allowed, to
// catch a comparison that is off by one.
INSTANTIATE_TEST_SUITE_P(
    ScreenIds, NoticesByScreen,
    ::testing::Values(
        NoticesCase{0, true}, NoticesCase{3, true}, NoticesCase{7, true}, NoticesCase{8, false}, NoticesCase{9, true},
        NoticesCase{18, true}, NoticesCase{19, false}, NoticesCase{20, false}, NoticesCase{21, true},
        NoticesCase{25, true}, NoticesCase{26, true}, NoticesCase{1000, true}));

TEST_F(ScreenStackTest, TheNoticesSwitchFollowsTheFirstRealChangeOfScreen)
{
    std::vector<std::pair<EScreen, EScreen>> changes; // (old, new)
    // The event fires before the value changes, so inside the handler CurrentScreen still gives
    // the old identifier while next carries the new one.
    auto sub = ViewManager::OnScreenBeforeChange().Subscribe(
        [&](EScreen next) { changes.emplace_back(ViewManager::CurrentScreen(), next); });

    // A popup without an identifier changes nothing: the switch stays off after start.
    auto& popup = Open(std::nullopt);
    EXPECT_EQ(ViewManager::CurrentScreen(), EScreen::Gameplay);
    EXPECT_FALSE(Game::NoticePanel::EnableNotices());
    ViewManager::Remove(popup);
    EXPECT_TRUE(changes.empty());

    auto& deal = Open(EScreen::Deal);
    // The identifier did change here, but Deal is one that blocks notices, so the switch stays
    // off. It goes on only with the return to Gameplay below.
    EXPECT_FALSE(Game::NoticePanel::EnableNotices());
    ViewManager::SetCurrentScreen(EScreen::Deal); // the same value: no event
    ViewManager::Remove(deal);
    EXPECT_EQ(ViewManager::CurrentScreen(), EScreen::Gameplay);
    EXPECT_TRUE(Game::NoticePanel::EnableNotices());
    // Two pairs and no more: neither the popup without an identifier nor the repeated Deal may add
    // one.
    const std::vector<std::pair<EScreen, EScreen>> expected{
        {EScreen::Gameplay, EScreen::Deal}, {EScreen::Deal, EScreen::Gameplay}};
    EXPECT_EQ(changes, expected);
}

// Pins that removing a screen doesn't recompute the identifier from what is left. With Shop and
// PiggyBank open, removing PiggyBank leaves only the shop but the value PiggyBank; once the stack
// is empty, it falls back to Gameplay.
TEST_F(ScreenStackTest, ClosingAPopupAboveTheShopKeepsThePopupsIdentifierUntilTheShopCloses)
{
    auto& shop = Open(EScreen::Shop);
    auto& popup = Open(EScreen::PiggyBank);
    ViewManager::Remove(popup);
    EXPECT_EQ(ViewManager::CurrentScreen(), EScreen::PiggyBank);
    ViewManager::Remove(shop);
    EXPECT_EQ(ViewManager::CurrentScreen(), EScreen::Gameplay);
    ViewManager::Remove(shop); // absent: nothing
    EXPECT_TRUE(ViewManager::CurrentScreens().empty());
}

TEST_F(ScreenStackTest, HideUntilWalksDownFromTheTop)
{
    // The views take each hiding screen off the stack; here the walk itself must cope with that.
    struct Remover final : Game::IScreenOwner
    {
        Game::ScreenBehaviour* screen = nullptr;

        // Runs in the middle of HideUntil and shortens the very list being walked, so the walk
        // can't hold an iterator across a hide.
        void HideStart() override { ViewManager::Remove(*screen); }

        void HideEnd() override { }
    };

    // The screens keep raw pointers to their owners. Holding each owner by unique_ptr keeps its
    // address fixed while the vector grows.
    std::vector<std::unique_ptr<Remover>> owners;
    auto open = [&](EScreen id) -> SlidingScreen& {
        auto& screen = Open(id);
        owners.push_back(std::make_unique<Remover>());
        owners.back()->screen = &screen;
        screen.SetOwner(owners.back().get());
        return screen;
    };

    auto& shop = open(EScreen::Shop);
    auto& info = open(EScreen::GeneratorInfo);
    auto& deal = open(EScreen::Deal);

    ViewManager::HideUntil(&deal); // the top screen: nothing hides
    EXPECT_EQ(ViewManager::CurrentScreens().size(), 3u);

    // Deal hides first, then info, and the shop stays. By the rule of the test above, the removals
    // alone would leave the identifier at Deal; the second argument is what brings it to Shop.
    ViewManager::HideUntil(&shop, EScreen::Shop);
    EXPECT_EQ(ViewManager::CurrentScreens(), std::vector<Game::ScreenBehaviour*>{&shop});
    EXPECT_FALSE(info.IsVisible());
    EXPECT_FALSE(deal.IsVisible());
    EXPECT_EQ(ViewManager::CurrentScreen(), EScreen::Shop);

    ViewManager::HideUntil(&shop, EScreen::Shop); // already on top
    EXPECT_TRUE(shop.IsVisible());

    open(EScreen::Fishes);
    // Never added to the stack nor attached to an object: its address merely serves as a target
    // that no entry matches.
    SlidingScreen notOpen;
    ViewManager::HideUntil(&notOpen); // not in the stack: every screen hides
    EXPECT_TRUE(ViewManager::CurrentScreens().empty());
    EXPECT_FALSE(shop.IsVisible());
}

TEST_F(ScreenStackTest, BackHidesTheTopScreenButRefusesDuringATutorial)
{
    EXPECT_FALSE(ViewManager::Back());

    auto& view = MakeView(EScreen::Shop);
    view.Show();
    ASSERT_TRUE(t.StepUntil([&] { return view.IsVisible(); }, 10));

    Game::GameStateManager::SetIsTutorialActive(true);
    // True although nothing was hidden: a refused request still counts as handled, and false is
    // what an empty stack gives.
    EXPECT_TRUE(ViewManager::Back());
    EXPECT_TRUE(view.IsVisible());

    Game::GameStateManager::SetIsTutorialActive(false);
    EXPECT_TRUE(ViewManager::Back());
    // No time has passed since Back, so the view stops being visible, and its screen leaves the
    // stack, when the slide begins and not when it ends.
    EXPECT_FALSE(view.IsVisible());
    EXPECT_TRUE(ViewManager::CurrentScreens().empty());
}

TEST_F(ScreenStackTest, EarlyRequestsShareOneCreationAndRunInOrder)
{
    std::vector<std::string> journal;
    auto& view = MakeView(EScreen::Shop);
    view.journal = &journal;
    // Both requests come before there is a screen, so they have to queue. The single "initialize"
    // in the journal proves that the second didn't start another build.
    view.ExecuteWhenScreenIsCreate([&] { journal.push_back("first"); });
    view.ExecuteWhenScreenIsCreate([&] { journal.push_back("second"); });
    EXPECT_TRUE(view.IsSpawning());
    EXPECT_EQ(view.Screen(), nullptr);

    ASSERT_TRUE(t.StepUntil([&] { return view.Screen() != nullptr; }, 10));
    // One more frame, so that the check doesn't depend on the queued calls running in the same
    // step that sets the screen.
    t.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"initialize", "first", "second"}));
    EXPECT_FALSE(view.IsSpawning());

    // With the screen in place the call runs at once: no step separates it from the check.
    view.ExecuteWhenScreenIsCreate([&] { journal.push_back("now"); });
    EXPECT_EQ(journal.back(), "now");
}

TEST_F(ScreenStackTest, TheTowerCameraStaysLockedWhileAnyScreenOfTheStackIsOpen)
{
    std::vector<bool> locks;
    auto sub = ViewManager::OnCameraLockChange().Subscribe([&](bool locked) { locks.push_back(locked); });
    int shopHides = 0;
    auto& shop = MakeView(EScreen::Shop);
    auto& popup = MakeView(std::nullopt);
    auto hides = shop.OnHide().Subscribe([&] { shopHides++; }); // made before the screen exists

    shop.Show();
    ASSERT_TRUE(t.StepUntil([&] { return shop.IsVisible(); }, 10));
    EXPECT_TRUE(ViewManager::IsCameraLocked());
    popup.Show();
    ASSERT_TRUE(t.StepUntil([&] { return popup.IsVisible(); }, 10));

    popup.Screen()->Hide();
    t.Advance(SlidingScreen::kHideTime + 0.1);
    EXPECT_EQ(popup.Screen(), nullptr); // released once hidden
    EXPECT_TRUE(ViewManager::IsCameraLocked());

    shop.Screen()->Hide();
    EXPECT_TRUE(ViewManager::IsCameraLocked()); // still sliding out
    t.Advance(SlidingScreen::kHideTime + 0.1);
    EXPECT_FALSE(ViewManager::IsCameraLocked());
    // Opening the popup over the shop and closing it again must raise no event, so the whole
    // sequence gives one true and one false. The false comes with the end of the shop's slide, not
    // with its start.
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    EXPECT_EQ(shopHides, 1);

    // The next show builds a fresh screen, and the early subscriber reaches it too.
    shop.Show();
    ASSERT_TRUE(t.StepUntil([&] { return shop.IsVisible(); }, 10));
    EXPECT_EQ(ViewManager::CurrentScreen(), EScreen::Shop);
    shop.Screen()->Hide();
    t.Advance(SlidingScreen::kHideTime + 0.1);
    EXPECT_EQ(shopHides, 2);
}

TEST_F(ScreenStackTest, AViewWhoseTemplateGivesNoScreenTriesAgainOnTheNextRequest)
{
    auto& view = MakeView(EScreen::Shop);
    view.SetAssetKey("Missing");
    bool ran = false;
    view.ExecuteWhenScreenIsCreate([&] { ran = true; });
    t.Advance(0.2);
    EXPECT_FALSE(ran);
    // If the failed build left the view spawning, the next request would wait behind a build that
    // never finishes.
    EXPECT_FALSE(view.IsSpawning());

    view.SetAssetKey("SlidingScreen");
    view.ExecuteWhenScreenIsCreate([&] { ran = true; });
    EXPECT_TRUE(t.StepUntil([&] { return ran; }, 10));
}

// Each engine keeps its own stack: a screen left open when an engine goes is not on the next one's.
TEST(ScreenStackOfAnEngine, ANewEngineStartsWithNoScreenOpen)
{
    {
        // Without the fixture there is no ResetForTests here. The stack must empty because the
        // engine goes at the end of this scope, with its screen still open.
        Testing::TestEngine first;
        auto& screen = first.Engine().CreateGameObject("Shop", nullptr, true).AddComponent<SlidingScreen>();
        ASSERT_TRUE(screen.Show());
        ViewManager::Add(screen, EScreen::Shop);
        ASSERT_EQ(ViewManager::CurrentScreens().size(), 1u);
        ASSERT_EQ(ViewManager::CurrentScreen(), EScreen::Shop);
    }
    // Asked while no engine is alive, so the static calls must cope with having none.
    EXPECT_TRUE(ViewManager::CurrentScreens().empty()) << "no engine, no screens";
    Testing::TestEngine second;
    EXPECT_TRUE(ViewManager::CurrentScreens().empty());
    EXPECT_EQ(ViewManager::CurrentScreen(), EScreen::Gameplay);
    EXPECT_FALSE(ViewManager::Back());
}
