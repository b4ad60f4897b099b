#include "game/scene/screens/CameraLock.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/scene/screens/Warning.h"
#include "platform/scene/Scenes.h"
#include "screens/menu/BottomMenu.h"
#include "screens/menu/MenuView.h"
#include "screens/menu/SelectMenuButton.h"
#include "support/ScreenFixture.h"
#include "toolkit/buttons/StylePreset.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Game::ViewManager;
using Screens::Menu::BottomMenu;
using Screens::Menu::MenuView;
using Screens::Menu::SelectMenuButton;

/// Colours read back from a tween's end, to the precision a screen shows.
bool SameColor(Platform::Render::Color a, Platform::Render::Color b)
{
    // One step of an 8-bit channel, about 0.0039. Channels of 0.500 and 0.503 count as equal,
    // 0.500 and 0.504 do not.
    constexpr float kStep = 1.0f / 255.0f;
    return std::abs(a.r - b.r) < kStep && std::abs(a.g - b.g) < kStep && std::abs(a.b - b.b) < kStep
        && std::abs(a.a - b.a) < kStep;
}

// Ends in a slash: Press adds "Tab" and the tab's name, so "Map" becomes ".../Tabs/TabMap".
constexpr const char* kTabs = "GameMenu/MenuView/Menu/Panel/Tabs/";

/// A tab screen standing in for the ones the later screens bring: a plain popup whose hiding
/// takes a moment, as a real tab's would.
std::string StandInTab(const std::string& name)
{
    // The raw string is closed around the name, which goes into the JSON unescaped; it must hold
    // no quotes or backslashes.
    return R"({"type": "SceneLayout", "fields": {"objects": [{"name": ")" + name + R"(", "rect": true,
        "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Popup", "fields": {"_showDuration": 0.1, "_hideDuration": 0.2, "_sounds": false}}]}]}})";
}

/// The HUD, the screens and the bottom menu of the main scene; "Map" and "Fishes" get stand-in
/// tab screens (registered in the screens list as their views would be), the other tabs have none.
class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& engine = _screens.Engine();
        for (const char* tab : {"Map", "Fishes"})
        {
            engine.GetResources().AddSource(tab, StandInTab(tab));
            // A view the main scene already has is kept; a second one for the same key would make
            // the lookup by key ambiguous.
            if (_screens.ViewOf(tab) == nullptr)
            {
                auto& object =
                    engine.CreateGameObject(std::string(tab) + "View", &engine.GetScenes().Persistent(), true);
                // Placed under "Screens" beside the scene's own views, then given the key that
                // ties it to the layout registered above.
                object.GetTransform().SetParent(&Platform::UI::UiTestHooks::Find("Screens")->GetTransform());
                auto& view = object.AddComponent<Game::ScreenView>();
                view.SetAssetKey(tab);
            }
        }
        // The shop and the special improvements stand for tabs whose screens are not there.
        for (const char* tab : {"ShopScreen", "SpecialImprovementsTab"})
        {
            if (Game::ScreenView* view = _screens.ViewOf(tab))
            {
                // Only the view component is destroyed; with it gone, the menu has no screen to
                // open for that tab.
                engine.Destroy(*view);
            }
        }
        // The identifiers give the names seen on the stack, which is why the tests expect
        // "Prestige" when the Map tab is open.
        _screens.ViewOf("Map")->SetScreenId(ViewManager::EScreen::Prestige);
        _screens.ViewOf("Fishes")->SetScreenId(ViewManager::EScreen::Fishes);
        // The menu is built last, once the tab views it will look for are present or removed.
        auto* layout = engine.GetResources().Load<Platform::SceneLayout>("GameMenu");
        ASSERT_NE(layout, nullptr);
        engine.GetScenes().Instantiate(*layout, engine.GetScenes().Persistent());
        _screens.Advance(0.1);
        _view = MenuView::Current();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // view without checking it.
        ASSERT_NE(_view, nullptr);
        // Taken with the menu in place but closed: the count that closing it again must restore.
        _closedObjects = _screens.LiveObjects();
    }

    // Null while the menu is closed, and non-null until its closing animation has ended, so tests
    // assert it before use.
    BottomMenu* Menu() const { return _view->Screen(); }

    // Null when the tab's screen is not built. The tab must have a view, as the lookup is
    // dereferenced: fine for Map and Fishes, not for the shop.
    Game::ScreenBehaviour* TabScreen(const char* tab) { return _screens.ViewOf(tab)->ScreenInstance(); }

    /// Presses a tab of the strip (its toolkit button answers no click result of its own).
    static void Press(const std::string& tab)
    {
        EXPECT_NE(
            Platform::UI::UiTestHooks::Click(kTabs + std::string("Tab") + tab), Platform::UI::EClickResult::NotFound)
            << tab;
    }

    /// The open screens by name, first opened first.
    static std::vector<std::string> Stack()
    {
        std::vector<std::string> names;
        for (const Game::ScreenBehaviour* screen : ViewManager::CurrentScreens())
        {
            names.push_back(ViewManager::NameOf(*screen));
        }
        return names;
    }

    // A missing button counts as not shown, the same as an inactive one.
    bool GameButtonShown() const
    {
        auto node = Platform::UI::UiTestHooks::Read("GameMenu/MenuView/MenuButton");
        return node.has_value() && node->active;
    }

    // Declared first so that it is destroyed last; the pointer below refers to an object living in
    // its engine and owns nothing.
    Testing::ScreenFixture _screens;
    MenuView* _view = nullptr;
    size_t _closedObjects = 0;
};

TEST_F(MenuTest, TheGameButtonOpensTheMenuOnItsFirstTabAndTheCloseButtonReleasesIt)
{
    EXPECT_TRUE(GameButtonShown());
    ASSERT_EQ(Platform::UI::UiTestHooks::Click("GameMenu/MenuView/MenuButton"), Platform::UI::EClickResult::Clicked);
    _screens.Advance(0.5);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(_view->IsOpen());
    EXPECT_EQ(Menu()->CurrentTab(), "Map") << "the shop has no screen yet: the first tab that has one";
    // The menu is on the stack in its own right with the tab's screen above it, so an open menu
    // takes two entries.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu", "Prestige"}));
    EXPECT_EQ(ViewManager::CurrentScreen(), ViewManager::EScreen::Prestige);
    EXPECT_TRUE(Game::CameraLock::IsLocked());
    EXPECT_FALSE(GameButtonShown());
    EXPECT_EQ(Menu()->MenuPanel()->AnchoredPosition().y, BottomMenu::kShownPosition);

    ASSERT_EQ(
        Platform::UI::UiTestHooks::Click("GameMenu/MenuView/Menu/Panel/Close"), Platform::UI::EClickResult::Clicked);
    // No time has passed since the click, so this and the camera check below see the first moment
    // of the closing.
    EXPECT_TRUE(GameButtonShown()) << "the buttons swap as the close starts";
    // The menu is looked for by name because the tab's screen may still hold the camera while it
    // hides; the lock as a whole is checked only after the wait.
    const std::vector<std::string> holders = Game::CameraLock::Holders();
    EXPECT_EQ(std::find(holders.begin(), holders.end(), "Menu"), holders.end()) << "the camera is free at once";
    _screens.Advance(0.5);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(TabScreen("Map"), nullptr);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(ViewManager::CurrentScreen(), ViewManager::EScreen::Gameplay);
    EXPECT_FALSE(Game::CameraLock::IsLocked());
    EXPECT_EQ(_screens.LiveObjects(), _closedObjects) << "a closed menu keeps nothing built";

    // Opened again, it comes back on the tab last shown.
    _view->ShowTab("Fishes");
    // ShowTab opened the closed menu on Fishes, so Open below has a last tab other than the
    // default Map to come back to.
    _screens.Advance(0.5);
    _view->Hide();
    _screens.Advance(0.5);
    _view->Open();
    _screens.Advance(0.5);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->CurrentTab(), "Fishes");
}

TEST_F(MenuTest, ATabPressTogglesItsScreenAndAnotherTabSwitchesToIts)
{
    _view->SwitchTab("Map");
    _screens.Advance(0.5);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu", "Prestige"}));
    // Belongs to the open menu, so it survives the change of tab below but must not be used once
    // the menu has closed.
    SelectMenuButton* map = Menu()->TabButton("Map");
    EXPECT_TRUE(map->Selected());
    EXPECT_TRUE(SameColor(map->IconColor(), SelectMenuButton::kSelectedColor));

    // Another tab: the old tab screen hides and goes, the new one is pushed above the menu.
    Game::ScreenBehaviour* mapScreen = TabScreen("Map");
    Press("Fishes");
    _screens.Advance(0.5);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu", "Fishes"}));
    EXPECT_EQ(TabScreen("Map"), nullptr);
    EXPECT_NE(TabScreen("Fishes"), mapScreen);
    EXPECT_FALSE(map->Selected());
    EXPECT_FALSE(SameColor(map->IconColor(), SelectMenuButton::kSelectedColor));
    EXPECT_TRUE(Menu()->TabButton("Fishes")->Selected());

    // The shown tab again closes the menu; once more opens it on the same tab.
    Press("Fishes");
    _screens.Advance(0.5);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(ViewManager::CurrentScreen(), ViewManager::EScreen::Gameplay);
    // Goes through the view, because the strip with its buttons went away with the menu.
    _view->SwitchTab("Fishes");
    _screens.Advance(0.5);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu", "Fishes"}));
}

TEST_F(MenuTest, ShowingTheTabAlreadyShownChangesNothing)
{
    _view->ShowTab("Map");
    _screens.Advance(0.5);
    Game::ScreenBehaviour* shown = TabScreen("Map");
    ASSERT_NE(shown, nullptr);
    // Both calls ask for what is already there. A rebuilt screen would have a different address, a
    // repeated push would lengthen the stack, and a toggle would close the menu.
    _view->ShowTab("Map");
    _view->Show();
    _screens.Advance(0.5);
    EXPECT_EQ(TabScreen("Map"), shown);
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu", "Prestige"}));
}

TEST_F(MenuTest, ACloseLockedMenuStaysOpenAndTheBackKeyOnATabClosesTheMenu)
{
    _view->ShowTab("Map");
    _screens.Advance(0.5);
    _view->SetCloseLocked(true);
    // Three ways to close are tried under the lock: through the view, by the back key and on the
    // menu itself. Time then passes so that a close wrongly started would have finished.
    _view->Hide();
    _screens.PressBack();
    Menu()->Hide();
    _screens.Advance(0.5);
    EXPECT_TRUE(_view->IsOpen());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu", "Prestige"})) << "the tab screen stays too";

    _view->SetCloseLocked(false);
    // With the lock lifted, the same key that was just ignored works, so it was the lock that held
    // the menu open.
    _screens.PressBack();
    _screens.Advance(0.5);
    EXPECT_EQ(Menu(), nullptr) << "the back key on a tab closes the whole menu";
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(Game::CameraLock::IsLocked());
}

TEST_F(MenuTest, ReopenedWhileClosingTheMenuIsListedOnce)
{
    _view->ShowTab("Map");
    _screens.Advance(0.5);
    _view->Hide();
    // Long enough for the close to be under way but too short for it to end; the two checks below
    // confirm that, or the reopening would test nothing.
    _screens.Advance(0.1);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(Menu()->IsMoving());
    _view->Show();
    // Outlasts what was left of the close, so an ending that had not been cancelled would have
    // released the menu by now.
    _screens.Advance(0.5);
    ASSERT_NE(Menu(), nullptr) << "the close's end never ran";
    EXPECT_TRUE(_view->IsOpen());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu", "Prestige"}));
    EXPECT_EQ(Menu()->CurrentTab(), "Map") << "back on the tab it was closing on";
    EXPECT_EQ(Menu()->MenuPanel()->AnchoredPosition().y, BottomMenu::kShownPosition);

    // A normal close afterwards shows that the interrupted one left no second stack entry and no
    // stray object.
    _view->Hide();
    _screens.Advance(0.5);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(ViewManager::CurrentScreen(), ViewManager::EScreen::Gameplay);
    EXPECT_EQ(_screens.LiveObjects(), _closedObjects);
}

TEST_F(MenuTest, ATabWithoutAScreenIsDisabledAndWarnsWhenPressed)
{
    _view->Open();
    _screens.Advance(0.5);
    ASSERT_NE(Menu(), nullptr);
    SelectMenuButton* shop = Menu()->TabButton("Shop");
    ASSERT_NE(shop, nullptr);
    // Disabled because SetUp removed the shop's view; Map, which has one, is enabled.
    EXPECT_FALSE(shop->Button()->ButtonEnabled());
    EXPECT_TRUE(Menu()->TabButton("Map")->Button()->ButtonEnabled());
    // Read returns the state at that moment, so the warning is read again after the press rather
    // than checked through this copy.
    const auto warning = Platform::UI::UiTestHooks::Read("GameMenu/MenuView/Menu/Warning");
    ASSERT_TRUE(warning.has_value());
    EXPECT_FALSE(warning->active);

    // A disabled button is still found and pressed; the press ends in the warning instead of a
    // change of tab.
    Press("Shop");
    _screens.Advance(0.3);
    EXPECT_TRUE(Platform::UI::UiTestHooks::Read("GameMenu/MenuView/Menu/Warning")->active);
    EXPECT_EQ(Menu()->CurrentTab(), "Map") << "the shown tab stays";
    // Code asking for the shop is refused the same way.
    _view->ShowShopView(Game::EStoreGroup::TimeJumps);
    _screens.Advance(0.3);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu", "Prestige"}));
}

// The tutorials switch tabs off before the menu is ever built: the switch outlives the closed
// menu, the game button skips the tab, and switching it on again while open enables it at once.
TEST_F(MenuTest, ATabSwitchedOffByItsViewStaysOffAndTheGameButtonSkipsIt)
{
    // There is no menu yet to hold the flag, so the view has to keep it and apply it when the menu
    // is built.
    _view->SetTabEnabled("Map", false);
    // Makes the disabled tab the one to come back to, so that Open must look further and takes
    // Fishes.
    _view->SetLastTab("Map");
    _view->Open();
    _screens.Advance(0.5);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->CurrentTab(), "Fishes") << "the last tab is off: the first enabled one";
    EXPECT_FALSE(Menu()->TabButton("Map")->Button()->ButtonEnabled());
    Press("Map");
    _screens.Advance(0.3);
    EXPECT_EQ(Menu()->CurrentTab(), "Fishes");
    EXPECT_TRUE(Platform::UI::UiTestHooks::Read("GameMenu/MenuView/Menu/Warning")->active);

    _view->SetTabEnabled("Map", true);
    // Checked without advancing time: the flag reaches the built button within the call.
    EXPECT_TRUE(Menu()->TabButton("Map")->Button()->ButtonEnabled());
    Press("Map");
    _screens.Advance(0.5);
    EXPECT_EQ(Menu()->CurrentTab(), "Map");
}

TEST_F(MenuTest, ATabFollowsItsButtonsEnabledFlagEvenWhileSelected)
{
    _view->ShowTab("Map");
    _screens.Advance(0.5);
    SelectMenuButton* map = Menu()->TabButton("Map");
    const auto* presets = map->Button()->StylePresets();
    ASSERT_NE(presets, nullptr);
    // A copy of the colour, to compare with after the button has been disabled.
    const auto disabledIcon = presets->Disabled().Style()->InnerPanelColor();

    map->Button()->SetButtonEnabled(false);
    _screens.Advance(0.3);
    // The tab stays selected although it is drawn in the disabled colours; that is why enabling it
    // again brings the selected colour back without a new Select.
    EXPECT_TRUE(map->Selected());
    EXPECT_TRUE(SameColor(map->IconColor(), disabledIcon));
    EXPECT_TRUE(SameColor(map->StrokeColor(), presets->Disabled().Style()->StrokeColor()));

    map->Button()->SetButtonEnabled(true);
    _screens.Advance(0.3);
    EXPECT_TRUE(SameColor(map->IconColor(), SelectMenuButton::kSelectedColor));
    EXPECT_TRUE(SameColor(map->NameColor(), SelectMenuButton::kSelectedColor));

    // Selecting twice changes nothing and does not call back.
    int calls = 0;
    // ShowTab has already selected this tab, so the call does nothing and its callback is dropped.
    // The lambda captures the counter by reference, which is sound because the counter lives until
    // the test ends.
    map->Select([&calls]() { calls++; });
    _screens.Advance(0.3);
    EXPECT_EQ(calls, 0);
    map->Unselect([&calls]() { calls++; });
    _screens.Advance(0.3);
    // Exactly one: the Unselect reported its end, and the earlier Select did not report late.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(SameColor(map->IconColor(), presets->Normal().Style()->InnerPanelColor()));
}

TEST_F(MenuTest, LooksAsStoredOpenOnATab)
{
    _view->ShowTab("Map");
    _screens.Advance(0.5);
    ASSERT_TRUE(_view->IsOpen());
    // The wait above lets the opening finish first; a frame caught in motion would not match the
    // stored picture.
    EXPECT_TRUE(
        Testing::MatchesStoredPicture(_screens.Draw(), Testing::ScreenFixture::StoredPictures(), "MenuOpenOnATab"));
    const auto problems = _screens.Problems();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

} // namespace
