#pragma once

#include "game/scene/screens/CameraLock.h"
#include "game/scene/screens/ScreenBehaviour.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/Warning.h"
#include "game/scene/widgets/LinkToStore.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "screens/menu/SelectMenuButton.h"

#include <string>
#include <string_view>
#include <vector>

namespace Screens::Menu {

class MenuView;

/// The bottom menu: a panel that slides up over the tower and holds one tab screen at a time
/// (the shop, the prestige map, the fishes, the special improvements), with the strip of tabs
/// that switch it. A tab names the template of the tab screen's view in the screens list
/// ("view": "Shop" finds the `ScreenView` whose "_assetKey" is "Shop"); the view builds the tab
/// screen inside the menu's panel and pushes it above the menu with its own screen identifier.
/// A tab whose view the scene does not have is disabled, and a press on it shows the menu's
/// warning. The menu is listed once on the screen stack while open or closing, keeps the tower
/// camera still while open, and refuses to close while its view is close-locked; the back key on
/// a tab screen closes the menu (or, locked, only plays the warning sound).
/// Fields: "_overlayImage", "_menuPanel", "_screensContainer" (where tab screens are built; the
/// panel when missing), "_closeButton", "_emptyText" (shown while no tab screen is open),
/// "_warning" (objects), "_overlayAlpha" (1), "_tabs" ([{"tab": name, "button": the object of
/// its `SelectMenuButton`, "view": the template of its screen}]). The strip binds tab presses to
/// "BottomMenu.SwitchTab" (argument: the tab's name), disabled presses to
/// "BottomMenu.ShowLockedWarning" and the close button to "BottomMenu.Hide". Main thread only.
class BottomMenu final : public Game::ScreenBehaviour
{
public:
    static constexpr double kMoveDuration = 0.25;
    /// The panel's anchored height while open and while closed.
    static constexpr float kShownPosition = 0.0f;
    static constexpr float kHiddenPosition = -1300.0f;

    static constexpr std::string_view kShopTab = "Shop";

    bool IsVisible() const override { return _isVisible; }

    /// Raised when the opening motion ends.
    Platform::Sink<> OnShow() override { return Platform::Sink<>(_onShow); }

    /// Raised when the closing motion ends.
    Platform::Sink<> OnHide() override { return Platform::Sink<>(_onHide); }

    /// Opens the menu on its current tab screen (none after a close); false, with the button
    /// sound, when it is open already. A show while closing turns the close back.
    [[nodiscard]] bool Show() override;
    /// Closes the menu unless it is closed or close-locked.
    void Hide() override;

    void SetOwner(Game::IScreenOwner* owner) override { _owner = owner; }

    /// Links the menu to its view (close lock, the game button, the last tab).
    void Setup(MenuView& view);

    /// Opens the menu on a tab (once its screen exists); a tab already shown changes nothing.
    /// `snapTo` is handed to the shop before it shows.
    void ShowTab(const std::string& tab, Game::EStoreGroup snapTo = Game::EStoreGroup::None);
    /// The tab's press: closes the menu when that tab is shown, else opens the menu on it.
    void SwitchTab(const std::string& tab);
    /// A press on a disabled tab: the warning and its sound.
    void ShowLockedWarning();

    /// The tab logic of every Show operation: opens the menu when closed; false when `panel` is
    /// the current panel already; otherwise selects `selectButton`, hides the old panel and makes
    /// `panel` current.
    bool PrepareShowPanelView(Game::ScreenBehaviour& panel, SelectMenuButton* selectButton);
    /// The tab logic of every Switch operation: closes the menu and answers false when it is open
    /// on `panel`; otherwise selects `selectButton` and makes `panel` current (hiding the old one).
    bool SwitchPanelView(Game::ScreenBehaviour& panel, SelectMenuButton* selectButton);

    /// The tab screen shown in the panel, or null.
    Game::ScreenBehaviour* CurrentPanel() const { return _currentPanel.Get(); }

    SelectMenuButton* CurrentSelectButton() const { return _currentSelectButton.Get(); }

    /// The name of the current tab ("" for none).
    const std::string& CurrentTab() const { return _currentTab; }

    /// The tab's button, or null for a tab the menu does not have.
    SelectMenuButton* TabButton(std::string_view tab) const;
    /// The view of the tab's screen in the scene, or null (the tab is disabled then).
    Game::ScreenView* TabView(std::string_view tab) const;
    /// The tabs' names, in the strip's order.
    std::vector<std::string> Tabs() const;

    /// Enables the tabs whose screens the scene has and that the view has not switched off, and
    /// disables the others.
    void RefreshTabs();

    Platform::RectTransform* MenuPanel() const { return _menuPanel.Get(); }

    /// The open or close motion is running.
    bool IsMoving() const { return _openingSequence.IsActive(); }

    bool CloseLocked() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Tab
    {
        std::string name;
        Platform::ComponentRef<SelectMenuButton> button;
        std::string view;
    };

    const Tab* FindTab(std::string_view tab) const;
    Platform::Transform* ScreensContainer() const;
    void SetCurrentPanel(Game::ScreenBehaviour* panel, Game::ScreenView* view, const std::string& tab);
    void HideCurrentPanel(bool closing);
    void SelectTab(SelectMenuButton* selectButton);
    void BackFromTab();
    bool IsListed() const;
    /// Runs `then` with the tab's view and its screen once the screen exists.
    void WithTabScreen(const std::string& tab, std::function<void(Game::ScreenView&, Game::ScreenBehaviour&)> then);

    Platform::ComponentRef<Platform::UI::Graphic> _overlayImage;
    Platform::ComponentRef<Platform::RectTransform> _menuPanel;
    Platform::ComponentRef<Platform::Transform> _screensContainer;
    Platform::ComponentRef<Platform::Transform> _closeButton;
    Platform::ComponentRef<Platform::Transform> _emptyText;
    Platform::ComponentRef<Game::Warning> _warning;
    float _overlayAlpha = 1.0f;
    std::vector<Tab> _tabs;

    Platform::Ref<MenuView> _view;
    Game::IScreenOwner* _owner = nullptr;
    Platform::Tween::Sequence _openingSequence;
    Platform::Ref<SelectMenuButton> _currentSelectButton;
    Platform::Ref<Game::ScreenBehaviour> _currentPanel;
    Platform::Ref<Game::ScreenView> _currentView;
    std::string _currentTab;
    bool _isVisible = false;
    Game::CameraLock _cameraLock{"Menu"};
    Platform::Event<> _onShow;
    Platform::Event<> _onHide;
};

} // namespace Screens::Menu
