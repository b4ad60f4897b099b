/*
 * Drives the back key and the popup it opens over an empty screen stack, from the first press to a
 * quit. The fixture tests press keys, let time pass and then check that the stack in ViewManager,
 * the view's instance and the camera lock agree. A press is followed by a stretch of simulated
 * time before visibility or release is checked, as showing and hiding take a while. The last test
 * boots the whole game twice instead, since kept progress can only be seen from a second start.
 */
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/CameraLock.h"
#include "game/scene/screens/ExitLocked.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/ui/UiTestHooks.h"
#include "support/HeadlessGame.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Game::ViewManager;
using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;

constexpr const char* kKey = "ExitConfirmation";

/// How a player leaves the popup without quitting.
struct CloseCase
{
    const char* name;
    // True closes with a second back press, false clicks the popup's own close button; both must
    // end in the same state.
    bool backKey;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case;
// without it the struct would show as raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExitConfirmationClose : public ::testing::TestWithParam<CloseCase>
{ };

TEST_P(ExitConfirmationClose, TheBackKeyOpensItOverTheGameAndItClosesWithoutQuitting)
{
    Testing::ScreenFixture screens;
    Game::ScreenView* view = screens.ViewOf(kKey);
    ASSERT_NE(view, nullptr) << "the main scene's screens list has no view of the popup";
    // Counted before the first press, so it is the level the count must return to once the popup
    // has closed.
    const size_t idle = screens.LiveObjects();

    screens.PressBack();
    screens.Advance(0.5);
    ASSERT_TRUE(view->IsVisible());
    EXPECT_EQ(ViewManager::CurrentScreens().size(), 1u);
    EXPECT_EQ(ViewManager::CurrentScreen(), ViewManager::EScreen::Gameplay) << "pushed without an identifier";
    EXPECT_TRUE(Game::CameraLock::IsLocked());
    // Built from the live instance, so only once the popup is open; the string stays usable after
    // the instance is released.
    const std::string root = UiTestHooks::PathOf(view->ScreenInstance()->GetGameObject());
    const auto title = UiTestHooks::Read(root + "/Panel/Ribbon/Title");
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->text, "Leaving?");

    if (GetParam().backKey)
    {
        screens.PressBack();
    }
    else
    {
        EXPECT_EQ(UiTestHooks::Click(root + "/Panel/Close"), EClickResult::Clicked);
    }
    // Checked before any time passes: the stack empties with the press or click itself, while the
    // instance is released only after the hiding.
    EXPECT_TRUE(ViewManager::CurrentScreens().empty()) << "off the stack as its hiding starts";
    screens.Advance(0.5);
    EXPECT_EQ(view->ScreenInstance(), nullptr) << "released once hidden";
    EXPECT_EQ(screens.LiveObjects(), idle) << "a closed screen leaves nothing behind";
    EXPECT_FALSE(Game::CameraLock::IsLocked());
    EXPECT_FALSE(screens.Engine().GetApplication().IsQuitting());

    // A third press asks again.
    screens.PressBack();
    // The view outlives the instance it released, so the pointer taken at the start serves for the
    // reopening too.
    screens.Advance(0.5);
    EXPECT_TRUE(view->IsVisible());
}

// No name generator is given, so the tests are numbered: 0 is the close button, 1 the back key.
INSTANTIATE_TEST_SUITE_P(
    ExitConfirmation, ExitConfirmationClose,
    ::testing::Values(CloseCase{"CloseButton", false}, CloseCase{"BackKeyAgain", true}));

TEST(ExitConfirmation, TheBackKeyClosesAnOpenScreenFirstAndAsksOnlyOverTheGame)
{
    Testing::ScreenFixture screens;
    // The layout has to be registered under its key before Open asks for it.
    screens.Engine().GetResources().AddSource(
        "InfoPopup",
        R"({"type": "SceneLayout", "fields": {"objects": [{"name": "Info", "rect": true, "components": [{"type": "Popup"}]}]}})");
    auto info = screens.Open("InfoPopup");
    ASSERT_TRUE(info.IsOpen());
    screens.PressBack();
    screens.Advance(0.5);
    EXPECT_FALSE(info.IsOpen());
    EXPECT_EQ(screens.ViewOf(kKey)->ScreenInstance(), nullptr) << "the key only closed the open screen";

    // The first press was used up by the open screen; this one finds the stack empty and reaches
    // the popup.
    screens.PressBack();
    screens.Advance(0.5);
    EXPECT_TRUE(screens.ViewOf(kKey)->IsVisible());
}

TEST(ExitConfirmation, ExitLockedTurnsTheBackKeyIntoNothingButAWarning)
{
    Testing::ScreenFixture screens;
    auto& lock = screens.Engine().CreateGameObject("FishingTrip").AddComponent<Game::ExitLocked>();
    // Time for the lock to become ready, so that the press below meets it in force.
    screens.Advance(0.1);
    EXPECT_TRUE(lock.IsReady()) << "no modules to wait for";
    screens.PressBack();
    screens.Advance(0.5);
    EXPECT_TRUE(ViewManager::CurrentScreens().empty());
    EXPECT_EQ(screens.ViewOf(kKey)->ScreenInstance(), nullptr);
}

TEST(ExitConfirmation, TheDumpListsItOnTheScreenStackWithItsTermsAndSprites)
{
    Testing::ScreenFixture screens;
    screens.PressBack();
    screens.Advance(0.5);
    const auto dump = nlohmann::json::parse(UiTestHooks::DumpJson());
    EXPECT_EQ(dump["screens"], nlohmann::json({"ExitConfirmation"}));
    // Indexed by path for direct lookups; if two nodes shared a path, the later one would win.
    std::map<std::string, nlohmann::json> byPath;
    for (const auto& node : dump["nodes"])
    {
        byPath[node["path"].get<std::string>()] = node;
    }
    const std::string root = "Screens/ExitConfirmationView/ExitConfirmation";
    // Asserted first because operator[] on the map would quietly insert a null entry for a missing
    // path.
    ASSERT_EQ(byPath.count(root + "/Panel/Ribbon/Title"), 1u);
    EXPECT_EQ(byPath[root + "/Panel/Ribbon/Title"]["term"], "ExitConfirmation_Title");
    EXPECT_EQ(byPath[root + "/Panel/Ribbon/Title"]["screen"], "ExitConfirmation");
    EXPECT_EQ(byPath[root + "/Panel/Close"]["sprite"], "CloseButton");
    ASSERT_EQ(byPath.count("HUD/TopBar/Coins/CoinsValue"), 1u);
    // The HUD still counts as Gameplay under the open popup: a node reports the screen it belongs
    // to, not the one on top.
    EXPECT_EQ(byPath["HUD/TopBar/Coins/CoinsValue"]["screen"], "Gameplay");
}

// The whole game: Escape over the tower asks, and the main button quits through the usual quit,
// which saves what the player had.
TEST(ExitConfirmationHeadless, ConfirmQuitsAndKeepsTheProgress)
{
    Testing::HeadlessGame game;
    // Declared outside the block because it has to outlive the first host, which is destroyed at
    // the block's end.
    double pearls = 0.0;
    {
        auto host = game.Boot();
        auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
        ASSERT_NE(economy, nullptr);
        economy->GetCurrency("Pearls")->Add(7.0);
        // Read back after the addition, so the comparison covers any starting balance too: a start
        // of 5 would give 12.
        pearls = economy->GetCurrency("Pearls")->FrameCurrencyValue();

        host->GetEngine().GetInput().InjectKey(Platform::Input::EKey::Back);
        host->RunFor(0.6);
        ASSERT_EQ(ViewManager::CurrentScreens().size(), 1u);
        const std::string confirm = "Screens/ExitConfirmationView/ExitConfirmation/Panel/Confirm";
        EXPECT_EQ(UiTestHooks::Click(confirm), EClickResult::Clicked);
        EXPECT_TRUE(host->IsQuitting());
        host->Step();
        // The worker is waited for before the main queue is drained, so that anything its jobs
        // post there is still handled before the host goes.
        host->GetEngine().GetWorker().WaitIdle();
        host->GetEngine().MainQueue().Drain();
    }
    auto host = game.Boot();
    // Looked up anew, since the earlier pointer belonged to the first host's session.
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    ASSERT_NE(economy, nullptr);
    EXPECT_EQ(economy->GetCurrency("Pearls")->FrameCurrencyValue(), pearls);
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
