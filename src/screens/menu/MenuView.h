#pragma once

#include "game/scene/screens/View.h"
#include "game/scene/widgets/LinkToStore.h"
#include "platform/scene/ComponentRef.h"
#include "screens/menu/BottomMenu.h"

#include <set>
#include <string>
#include <string_view>

namespace Screens::Menu {

/// The scene's side of the bottom menu: builds the menu's template ("_assetKey") when it is
/// first opened and releases it once it has closed, so a closed menu costs nothing; keeps what
/// outlives one opening (the close lock, the last tab) and the game button ("_gameButton",
/// shown while the menu is closed). The game button binds to "MenuView.Open"; store links reach
/// the shop tab through `ShowShopView`. Code finds it with `MenuView::Current()`. Main thread only.
class MenuView final : public Game::View<BottomMenu>, public Game::IMenuView
{
public:
    /// The menu of the running scene, or null.
    static MenuView* Current() { return s_current; }

    /// The menu is open or opening.
    bool IsOpen() const;

    /// While true the menu refuses to close (the tutorials guide the player inside a tab).
    bool CloseLocked() const { return _closeLocked; }

    void SetCloseLocked(bool locked) { _closeLocked = locked; }

    /// Opens the menu on its current tab screen.
    void Show();
    /// Closes the menu (unless it is close-locked).
    void Hide();
    /// The game button: opens the menu on the last tab shown, else on the first enabled tab.
    void Open();

    /// Opens the menu on a tab; see `BottomMenu::ShowTab`.
    void ShowTab(const std::string& tab);
    /// Toggles a tab; see `BottomMenu::SwitchTab`.
    void SwitchTab(const std::string& tab);

    void ShowShopView() { ShowShopView(Game::EStoreGroup::None); }

    /// Opens the menu on the shop, scrolled to `snapTo`.
    void ShowShopView(Game::EStoreGroup snapTo) override;

    void SwitchShopView() { SwitchTab(std::string(BottomMenu::kShopTab)); }

    /// The menu's screen while it is built (open or closing), else null.
    Game::ScreenBehaviour* MenuScreen() const override { return ScreenInstance(); }

    /// The tab last shown ("" before any).
    const std::string& LastTab() const { return _lastTab; }

    void SetLastTab(std::string tab) { _lastTab = std::move(tab); }

    /// Shows or hides the game button.
    void SetGameButtonShown(bool shown);

    /// Switches a tab's button (the tutorials keep the fishes and map tabs off until they lead the
    /// player there); kept while the menu is closed. Every tab is enabled to begin with.
    void SetTabEnabled(std::string_view tab, bool enabled);

    bool TabEnabled(std::string_view tab) const { return !_disabledTabs.contains(std::string(tab)); }

    /// The game button's object, or null.
    Platform::Transform* GameButton() const { return _gameButton.Get(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void InitializeScreen(Game::ScreenBehaviour& screen) override;

private:
    Platform::ComponentRef<Platform::Transform> _gameButton;
    bool _closeLocked = false;
    std::string _lastTab;
    std::set<std::string> _disabledTabs;

    static inline MenuView* s_current = nullptr;
};

} // namespace Screens::Menu
