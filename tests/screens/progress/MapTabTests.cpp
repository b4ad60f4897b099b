/*
 * Plays a prestige from the map tab to its end: confirmation, the timed move with its fade, the
 * reload of the scene and the welcome popup. Other tests cover the map's layout and state, a move
 * into the next location, and a move whose record cannot be written. Tests first make a prestige
 * available, then open the confirmation and tap it, then run frames until the scene has gone and
 * come back. The map disappears during the reload, so helpers look it up on each call and loops
 * check it for null.
 */
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/prestige/Location.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeLocationsManager.h"
#include "economy/prestige/PrestigeLocationsModule.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/scenes/ScenesManager.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/progress/ConfirmPrestigeScreen.h"
#include "screens/progress/LocationPanel.h"
#include "screens/progress/MapScreen.h"
#include "screens/progress/MapView.h"
#include "screens/progress/PrestigeCounter.h"
#include "screens/progress/PrestigeSuccessfullScreen.h"
#include "screens/progress/ProgressTestGame.h"

#include <filesystem>
#include <string>

namespace {

using Platform::UI::UiTestHooks;
using Screens::Progress::MapScreen;

constexpr const char* kConfirm = "Screens/PrestigeConfirmationView/PrestigeConfirmation/Panel/";

class MapTab : public Testing::ProgressTestGame
{
protected:
    // Asks for the module on every call instead of keeping a reference, so a test can use it on
    // both sides of a reload.
    static Economy::Prestige::PrestigeController& Prestige()
    {
        return *Module<Economy::Prestige::PrestigeModule>("Prestige")->Controller();
    }

    static Economy::Prestige::PrestigeLocationsManager& Locations()
    {
        return *Module<Economy::Prestige::PrestigeLocationsModule>("PrestigeLocations")->Manager();
    }

    static MapScreen* Map()
    {
        Game::ScreenView* view = Game::ScreenView::Find("Map");
        return view != nullptr ? view->ScreenAs<MapScreen>() : nullptr;
    }

    /// Enough spent on the tower for a prestige.
    static void MakePrestigeAvailable()
    {
        // Sets the figure directly to fifty times the minimum, which spares the test from playing
        // up to it. The assertion confirms that the controller accepts it.
        Prestige().SetCurrentExchangeCurrency(Prestige().MinExchangeCurrencyNeeded() * 50.0);
        ASSERT_TRUE(Prestige().PrestigeAvailable());
    }

    // Both the map and the confirmation are open when this succeeds. Callers make a prestige
    // available beforehand.
    void OpenConfirmation()
    {
        OpenTab("Map");
        ASSERT_NE(Map(), nullptr);
        Map()->ShowConfirmPrestige();
        _host->RunFor(1.0);
        ASSERT_TRUE(IsOpen("PrestigeConfirmation"));
    }

    /// The back key while the tower moves only warns: the map stays.
    void PressBackAndExpectTheMapToStay()
    {
        _host->GetEngine().GetInput().InjectKey(Platform::Input::EKey::Back);
        // Two frames pass, so a close started by the key in the first would show by the second.
        _host->Step();
        _host->Step();
        EXPECT_TRUE(IsOpen("Map"));
    }

    /// Runs frames until the scene has been left and loaded again.
    bool WaitForReload(double seconds)
    {
        // Remembers that the scene was inactive at least once. Without it the wait would succeed
        // on its first frame, since the old scene is still active and its modules loaded.
        bool left = false;
        // The callback writes to a local variable, so the subscription must not outlive this call.
        auto subscription = Framework::ScenesManager::OnStateChange().Subscribe(
            [&left] { left = left || !Framework::ScenesManager::IsActive(); });
        // The limit is counted in frames at sixty a second: 20 seconds allow 1200 steps.
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; i++)
        {
            auto* manager = _host->GetEngine().GetResources().Load<Framework::ModulesManager>("MainModules");
            if (left && manager->IsLoaded() && Framework::ScenesManager::IsActive())
            {
                // One more second lets the new scene open what it shows at the start; callers look
                // for the welcome popup straight away.
                _host->RunFor(1.0);
                return true;
            }
            _host->Step();
        }
        return false;
    }
};

TEST(MapCentring, KeepsTheContentInsideTheSea)
{
    // The point is brought to the middle of the window: 1080 / 2 - 1500 = -960. The result is held
    // between 1080 - 2960 = -1880 and 0, so 100, which would give 440, stops at 0, and 2900, which
    // would give -2360, stops at -1880.
    EXPECT_FLOAT_EQ(MapScreen::CenteredContentX(1500.0f, 1080.0f, 2960.0f), -960.0f);
    EXPECT_FLOAT_EQ(MapScreen::CenteredContentX(100.0f, 1080.0f, 2960.0f), 0.0f) << "the left shore";
    EXPECT_FLOAT_EQ(MapScreen::CenteredContentX(2900.0f, 1080.0f, 2960.0f), -1880.0f) << "the right shore";
}

TEST_F(MapTab, TheMapShowsTheLocationsCountersAndWhatAMoveBrings)
{
    OpenTab("Map");
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::Prestige);
    ASSERT_EQ(Map()->LocationPanels().size(), 1u);
    const auto counters = Map()->LocationPanels()[0]->Counters();
    // The panel has one counter for each prestige the location takes, not for each one made.
    EXPECT_EQ(static_cast<int>(counters.size()), Locations().CurrentLocation()->PrestigesToComplete());
    for (const auto* counter : counters)
    {
        EXPECT_FALSE(counter->IsUnlocked()) << "no prestige yet";
    }
    // Kept as text because the map is closed and opened again below; the path is used for both
    // openings.
    const std::string map = UiTestHooks::PathOf(Map()->GetGameObject());
    EXPECT_FALSE(UiTestHooks::Read(map + "/MapPanel/PrestigePanel/PrestigeInfo/PrestigeButton")->active);
    EXPECT_TRUE(UiTestHooks::Read(map + "/MapPanel/PrestigePanel/PrestigeInfo/Locked")->active);
    // The prestige becomes available while the map is closed, so this covers the state shown on
    // opening, not an update of an open map.
    CloseMenu();
    MakePrestigeAvailable();
    OpenTab("Map");
    EXPECT_TRUE(UiTestHooks::Read(map + "/MapPanel/PrestigePanel/PrestigeInfo/PrestigeButton")->active);
    EXPECT_FALSE(UiTestHooks::Read(map + "/MapPanel/PrestigePanel/PrestigeInfo/Locked")->active);
}

TEST_F(MapTab, APrestigeFromTheMapRunsItsSequenceReloadsAndWelcomesThePlayerBack)
{
    _host->RunFor(2.0);
    // Gives the tower a floor above level 0, so that the check for empty floors after the move has
    // something to prove.
    ASSERT_TRUE(Tap("Floor0_Guppies/ClosedPanel/BuyButton"));
    _host->RunFor(1.0);
    MakePrestigeAvailable();
    // Count, shells and grant are read before the move, which changes the first two and starts a
    // new run for the third.
    const int count = Prestige().PrestigesCount();
    const double shells = Currency("Shells").Value();
    const double grant = Prestige().CurrentPrestigeCurrency();
    OpenConfirmation();
    // A double tap on confirm moves once.
    EXPECT_TRUE(Tap(std::string(kConfirm) + "Confirm"));
    (void)Tap(std::string(kConfirm) + "Confirm");
    _host->RunFor(0.5);
    ASSERT_NE(Map(), nullptr);
    EXPECT_TRUE(Map()->IsPrestiging());
    PressBackAndExpectTheMapToStay();
    EXPECT_EQ(Prestige().PrestigesCount(), count) << "the prestige waits for the fade";
    // The fade to black covers the menu around the map too: its close button neither shows
    // through nor takes a tap while the tower moves.
    for (int i = 0; i < 1200 && Map() != nullptr && Map()->Step() != MapScreen::EStep::Fade; i++)
    {
        _host->Step();
    }
    // The loop above also ends when the map is gone or 1200 frames have passed, so both are ruled
    // out before the step is trusted.
    ASSERT_NE(Map(), nullptr);
    ASSERT_EQ(Map()->Step(), MapScreen::EStep::Fade);
    _host->RunFor(0.5);
    // Blocked means that something lies over the button, which is what the fade must do; a click
    // that went through would give another result.
    EXPECT_EQ(UiTestHooks::Click("GameMenu/MenuView/Menu/Panel/Close"), Platform::UI::EClickResult::Blocked);
    ASSERT_TRUE(WaitForReload(20.0)) << "step "
                                     << static_cast<int>(Map() != nullptr ? Map()->Step() : MapScreen::EStep::Idle);

    // Exactly one more, although confirm was tapped twice.
    EXPECT_EQ(Prestige().PrestigesCount(), count + 1);
    EXPECT_DOUBLE_EQ(Currency("Shells").Value(), shells + grant);
    auto* generators = Module<Economy::Generators::GeneratorsModule>("Generators");
    for (const auto& floor : generators->Controller()->Generators())
    {
        EXPECT_EQ(floor->Level(), 0u) << floor->Model().Key();
    }
    EXPECT_TRUE(IsOpen("PrestigeWelcome"));
    // The same label serves two messages. This term is for a return to the same location; the
    // first arrival in a new one uses kWelcomeTerm.
    EXPECT_EQ(
        UiTestHooks::Read("Screens/PrestigeWelcomeView/PrestigeWelcome/Panel/Info")->term,
        Screens::Progress::PrestigeSuccessfullScreen::kInfoTerm);
}

} // namespace

namespace {

/// Two prestiges made in the first location, which takes three.
class MapTabLastOfLocation : public MapTab
{
protected:
    // The record must be there before the game loads, so it is written here and not in the test
    // body.
    void BeforeBoot() override { WritePrestiges(2); }
};

TEST_F(MapTabLastOfLocation, TheMoveThatCompletesALocationFliesToTheNextOne)
{
    ASSERT_EQ(Prestige().PrestigesCount(), 2);
    ASSERT_TRUE(Locations().NextPrestigeChangeLocation());
    // The key is taken before the move, because the current index points at the new location
    // afterwards.
    const std::string next = Locations().GetLocation(Locations().CurrentLocationIndex() + 1)->Key();
    // A start with prestiges on record may open the welcome popup. It is hidden first so that it
    // does not cover the map, and so that finding it open at the end refers to the new move.
    if (IsOpen("PrestigeWelcome"))
    {
        Game::ScreenView::Find("PrestigeWelcome")->Hide();
        _host->RunFor(1.0);
    }
    MakePrestigeAvailable();
    OpenConfirmation();
    EXPECT_EQ(
        UiTestHooks::Read(std::string(kConfirm) + "Ribbon/Title")->term,
        Screens::Progress::ConfirmPrestigeScreen::kChangeLocationTitle);
    EXPECT_TRUE(Tap(std::string(kConfirm) + "Confirm"));
    _host->RunFor(1.5);
    ASSERT_NE(Map(), nullptr);
    // The wait is longer than for a move within one location, because this one includes the
    // flight.
    ASSERT_TRUE(WaitForReload(30.0)) << "step "
                                     << static_cast<int>(Map() != nullptr ? Map()->Step() : MapScreen::EStep::Idle);
    EXPECT_EQ(Prestige().PrestigesCount(), 3);
    EXPECT_EQ(Locations().CurrentLocation()->Key(), next);
    EXPECT_TRUE(IsOpen("PrestigeWelcome"));
    EXPECT_EQ(
        UiTestHooks::Read("Screens/PrestigeWelcomeView/PrestigeWelcome/Panel/Info")->term,
        Screens::Progress::PrestigeSuccessfullScreen::kWelcomeTerm)
        << "the first prestige in a new location";
}

} // namespace

namespace {

TEST_F(MapTab, AMoveThatCannotBeSavedSaysSoAndGoesOnOnceItIs)
{
    MakePrestigeAvailable();
    const int count = Prestige().PrestigesCount();
    const std::filesystem::path record = _game.DataDir() / "Prestige_2.gd";
    // A folder cannot be created where a file of that name exists, so any record goes first.
    std::filesystem::remove(record);
    // A folder where the record's file should be: every write of it fails.
    std::filesystem::create_directory(record);
    OpenConfirmation();
    EXPECT_TRUE(Tap(std::string(kConfirm) + "Confirm"));
    _host->RunFor(10.0);
    ASSERT_NE(Map(), nullptr);
    // The sequence stops at this step and keeps the map open instead of reloading without a saved
    // record.
    EXPECT_EQ(Map()->Step(), MapScreen::EStep::Failed);
    EXPECT_TRUE(Map()->IsPrestiging()) << "the move is made in memory: only forwards";
    ASSERT_TRUE(IsOpen("PrestigeFailed"));
    const std::string popup = "Screens/PrestigeFailedView/PrestigeFailed/Panel/";
    EXPECT_EQ(UiTestHooks::Read(popup + "Info")->term, "Prestige_Failed_Write");
    // Still failing: the popup comes back.
    ASSERT_TRUE(Tap(popup + "Retry"));
    _host->RunFor(1.0);
    EXPECT_TRUE(IsOpen("PrestigeFailed"));
    // Removes the folder, which is possible because it is empty, so the next retry can write its
    // file.
    std::filesystem::remove(record);
    ASSERT_TRUE(Tap(popup + "Retry"));
    ASSERT_TRUE(WaitForReload(20.0));
    // One prestige after two retries: a retry repeats the write, not the prestige itself.
    EXPECT_EQ(Prestige().PrestigesCount(), count + 1);
}

} // namespace
