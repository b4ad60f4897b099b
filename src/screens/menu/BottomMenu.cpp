/*
 * Slides the menu panel in and out and decides which tab screen it holds. A tab press looks up the
 * tab's view, waits for its screen to exist, settles the selected button and the current panel,
 * and then shows the menu and the screen. `_isVisible` changes as soon as a motion starts, while
 * the current panel and the place on the screen stack are given up only when a close has run to
 * its end. That gap lets a show during a close pick up the same screen again. Both motions share
 * `_openingSequence`, so starting one kills the other together with its completion.
 */
#include "screens/menu/BottomMenu.h"

#include "framework/log/Log.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/scene/screens/Warning.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/UiFields.h"
#include "screens/menu/MenuView.h"
#include "screens/menu/SelectMenuButton.h"
#include "services/audio/GameAudioController.h"
#include "toolkit/buttons/StyledButton.h"

#include <algorithm>

namespace Screens::Menu {

namespace {
Services::Audio::GameAudioController* Audio()
{
    return Services::Audio::GameAudioController::Instance();
}

/// The store side of the shop's view, when the shop put one beside its view.
Game::IShopView* ShopSideOf(Game::ScreenView& view)
{
    for (const auto& component : view.GetGameObject().Components())
    {
        if (auto* shop = dynamic_cast<Game::IShopView*>(component.get()); shop != nullptr && component->IsAlive())
        {
            return shop;
        }
    }
    return nullptr;
}

void SetObjectActive(Platform::Transform* transform, bool active)
{
    if (transform != nullptr)
    {
        transform->GetGameObject().SetActive(active);
    }
}
} // namespace

// Only the height and the alpha are changed: the panel keeps the template's x, and the overlay
// keeps its colour, so that the first fade starts from clear.
void BottomMenu::Awake()
{
    // The template is laid out open; the menu starts closed, its panel below the screen.
    if (Platform::RectTransform* panel = _menuPanel.Get())
    {
        const Platform::Vector2 position = panel->AnchoredPosition();
        panel->SetAnchoredPosition({position.x, kHiddenPosition});
        panel->GetGameObject().SetActive(false);
    }
    if (Platform::UI::Graphic* overlay = _overlayImage.Get())
    {
        Platform::Render::Color clear = overlay->Color();
        clear.a = 0.0f;
        overlay->SetColor(clear);
        overlay->GetGameObject().SetActive(false);
    }
    SetObjectActive(_closeButton.Get(), false);
    SetObjectActive(_emptyText.Get(), true);
}

void BottomMenu::Setup(MenuView& view)
{
    _view = Platform::Ref<MenuView>(&view);
    RefreshTabs();
}

// Before `Setup` there is no view, and the menu then counts as unlocked.
bool BottomMenu::CloseLocked() const
{
    const MenuView* view = _view.Get();
    return view != nullptr && view->CloseLocked();
}

bool BottomMenu::IsListed() const
{
    const auto& screens = Game::ViewManager::CurrentScreens();
    return std::find(screens.begin(), screens.end(), this) != screens.end();
}

bool BottomMenu::Show()
{
    if (_isVisible)
    {
        if (auto* audio = Audio())
        {
            audio->PlayGenericButtonSound();
        }
        return false;
    }
    _isVisible = true;
    // A show during a close finds the menu still listed, because the removal waits for the close
    // to end; adding it again would list it twice.
    if (!IsListed())
    {
        Game::ViewManager::Add(*this);
    }
    // Taken only on a change from closed to open and released in `Hide` only on the change back,
    // so takes and releases stay paired when a close is turned round.
    _cameraLock.Take();
    if (MenuView* view = _view.Get())
    {
        view->SetGameButtonShown(false);
    }
    SetObjectActive(_closeButton.Get(), true);
    RefreshTabs();

    // A close still running is dropped: its end (release, stack) must not run.
    _openingSequence.Kill();
    _openingSequence = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    // The interval gives the sequence its full 0.25 seconds even when the overlay and the panel
    // are both missing, so the completion still comes after the usual time. The tweens inserted at
    // 0.0 run beside it.
    _openingSequence.AppendInterval(kMoveDuration);
    if (Platform::UI::Graphic* overlay = _overlayImage.Get())
    {
        overlay->GetGameObject().SetActive(true);
        _openingSequence.Insert(
            0.0, Platform::UI::DoFade(*overlay, _overlayAlpha, kMoveDuration).SetEase(Platform::Tween::EEase::Linear));
    }
    if (Platform::RectTransform* panel = _menuPanel.Get())
    {
        panel->GetGameObject().SetActive(true);
        _openingSequence.Insert(
            0.0,
            Platform::Tween::DoAnchorPosY(*panel, kShownPosition, kMoveDuration)
                .SetEase(Platform::Tween::EEase::OutBack));
    }
    _openingSequence.OnComplete([self = Platform::Ref<BottomMenu>(this)]() {
        if (BottomMenu* menu = self.Get())
        {
            // Cleared before the event, so that a handler asking `IsMoving` gets false.
            menu->_openingSequence = {};
            menu->_onShow.Raise();
        }
    });
    if (auto* audio = Audio())
    {
        audio->PlayPanelOpenSound();
    }
    return true;
}

void BottomMenu::Hide()
{
    // Hiding a locked or already closed menu is silent: no sound, no motion and no event.
    if (CloseLocked() || !_isVisible)
    {
        return;
    }
    // Set before the motion ends, so a show from here on takes the opening path instead of being
    // answered as already open.
    _isVisible = false;
    // The tab stays recorded: a show during the close comes back on it.
    if (SelectMenuButton* button = _currentSelectButton.Get())
    {
        button->Unselect();
    }
    _openingSequence.Kill();
    _openingSequence = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _openingSequence.AppendInterval(kMoveDuration);
    if (Platform::UI::Graphic* overlay = _overlayImage.Get())
    {
        _openingSequence.Insert(
            0.0, Platform::UI::DoFade(*overlay, 0.0f, kMoveDuration).SetEase(Platform::Tween::EEase::Linear));
    }
    if (Platform::RectTransform* panel = _menuPanel.Get())
    {
        // A panel that overshot above its rest would jump back with the back ease.
        const bool above = panel->AnchoredPosition().y > kShownPosition;
        Platform::Tween::Tween move = Platform::Tween::DoAnchorPosY(*panel, kHiddenPosition, kMoveDuration);
        // Closing from rest (y 0) or from halfway up (y -400) uses the back ease; from y 15,
        // reached in the overshoot of the opening ease, the tween keeps its default ease.
        if (!above)
        {
            move.SetEase(Platform::Tween::EEase::InBack);
        }
        _openingSequence.Insert(0.0, move);
    }
    // Everything that gives up the tab screen waits for this end. The panel's object is switched
    // off first, then the tab screen is released, the menu leaves the stack, and only then are the
    // listeners and the owner told, so they find the menu fully closed.
    _openingSequence.OnComplete([self = Platform::Ref<BottomMenu>(this)]() {
        BottomMenu* menu = self.Get();
        if (menu == nullptr)
        {
            return;
        }
        menu->_openingSequence = {};
        if (Platform::UI::Graphic* overlay = menu->_overlayImage.Get())
        {
            overlay->GetGameObject().SetActive(false);
        }
        SetObjectActive(menu->_menuPanel.Get(), false);
        menu->HideCurrentPanel(true);
        Game::ViewManager::Remove(*menu);
        menu->_onHide.Raise();
        if (menu->_owner != nullptr)
        {
            menu->_owner->HideEnd();
        }
    });
    if (auto* audio = Audio())
    {
        audio->PlayPanelCloseSound();
    }
    SetObjectActive(_closeButton.Get(), false);
    if (MenuView* view = _view.Get())
    {
        view->SetGameButtonShown(true);
    }
    // The camera is freed as the close starts, not when the panel has gone.
    _cameraLock.Release();
}

// The pointer leads into `_tabs` and holds only while that list is not rebuilt.
const BottomMenu::Tab* BottomMenu::FindTab(std::string_view tab) const
{
    const auto found = std::find_if(_tabs.begin(), _tabs.end(), [tab](const Tab& entry) { return entry.name == tab; });
    return found != _tabs.end() ? &*found : nullptr;
}

SelectMenuButton* BottomMenu::TabButton(std::string_view tab) const
{
    const Tab* entry = FindTab(tab);
    return entry != nullptr ? entry->button.Get() : nullptr;
}

// An unknown tab and a tab without a view name both give null, which `RefreshTabs` turns into a
// disabled button.
Game::ScreenView* BottomMenu::TabView(std::string_view tab) const
{
    const Tab* entry = FindTab(tab);
    return entry != nullptr && !entry->view.empty() ? Game::ScreenView::Find(entry->view) : nullptr;
}

std::vector<std::string> BottomMenu::Tabs() const
{
    std::vector<std::string> names;
    names.reserve(_tabs.size());
    for (const Tab& tab : _tabs)
    {
        names.push_back(tab.name);
    }
    return names;
}

void BottomMenu::RefreshTabs()
{
    for (const Tab& tab : _tabs)
    {
        SelectMenuButton* select = tab.button.Get();
        Toolkit::StyledButton* button = select != nullptr ? select->Button() : nullptr;
        if (button != nullptr)
        {
            const MenuView* view = _view.Get();
            // Without a linked view, having a screen in the scene is enough to enable a tab.
            // `Setup` and each opening run this again, so changes in the view's answer show up
            // then.
            button->SetButtonEnabled(TabView(tab.name) != nullptr && (view == nullptr || view->TabEnabled(tab.name)));
        }
    }
}

Platform::Transform* BottomMenu::ScreensContainer() const
{
    if (Platform::Transform* container = _screensContainer.Get())
    {
        return container;
    }
    return _menuPanel.Get();
}

void BottomMenu::WithTabScreen(
    const std::string& tab, std::function<void(Game::ScreenView&, Game::ScreenBehaviour&)> then)
{
    Game::ScreenView* view = TabView(tab);
    if (view == nullptr)
    {
        Framework::Log::Warn("BottomMenu", "The tab \"{0}\" has no screen", tab);
        ShowLockedWarning();
        return;
    }
    // The container must be set before the screen is asked for, since the screen is built inside
    // it.
    view->SetContainer(ScreensContainer());
    view->ExecuteWhenScreenIsCreate([self = Platform::Ref<BottomMenu>(this),
                                     view = Platform::Ref<Game::ScreenView>(view),
                                     then = std::move(then)]() {
        // The screen may come later, when the menu or the view could be gone. `ShowTab` and
        // `SwitchTab` capture a plain `this` in `then`, so they depend on this check.
        BottomMenu* menu = self.Get();
        Game::ScreenView* tabView = view.Get();
        Game::ScreenBehaviour* screen = tabView != nullptr ? tabView->ScreenInstance() : nullptr;
        if (menu != nullptr && screen != nullptr)
        {
            then(*tabView, *screen);
        }
    });
}

void BottomMenu::ShowTab(const std::string& tab, Game::EStoreGroup snapTo)
{
    WithTabScreen(tab, [this, tab, snapTo](Game::ScreenView& view, Game::ScreenBehaviour& screen) {
        if (!PrepareShowPanelView(screen, TabButton(tab)))
        {
            return;
        }
        // `PrepareShowPanelView` has set only the button and the panel, and hiding the old panel
        // cleared the view and the tab name; this call fills them in and must come after it.
        SetCurrentPanel(&screen, &view, tab);
        if (snapTo != Game::EStoreGroup::None)
        {
            if (Game::IShopView* shop = ShopSideOf(view))
            {
                shop->SnapTo(snapTo);
            }
        }
        view.Show();
    });
}

void BottomMenu::SwitchTab(const std::string& tab)
{
    // With the menu closed, a press on "Shop" selects its button, makes its screen current and
    // opens the menu; a second press closes it. A third press during that close finds the same
    // panel still current, selects the button again and turns the motion back.
    WithTabScreen(tab, [this, tab](Game::ScreenView& view, Game::ScreenBehaviour& screen) {
        if (!SwitchPanelView(screen, TabButton(tab)))
        {
            return;
        }
        SetCurrentPanel(&screen, &view, tab);
        // Opens the menu, or finds it open and only plays the button sound.
        (void)Show();
        view.Show();
    });
}

void BottomMenu::ShowLockedWarning()
{
    if (Game::Warning* warning = _warning.Get())
    {
        warning->Show();
    }
    if (auto* audio = Audio())
    {
        audio->PlayWarningSound();
    }
}

void BottomMenu::SelectTab(SelectMenuButton* selectButton)
{
    SelectMenuButton* current = _currentSelectButton.Get();
    if (current != nullptr && current != selectButton)
    {
        current->Unselect();
    }
    // A null button is allowed and leaves no tab selected. The same button is selected again on
    // purpose, because `Hide` unselects it while keeping it recorded.
    _currentSelectButton = Platform::Ref<SelectMenuButton>(selectButton);
    if (selectButton != nullptr)
    {
        selectButton->Select();
    }
}

bool BottomMenu::PrepareShowPanelView(Game::ScreenBehaviour& panel, SelectMenuButton* selectButton)
{
    // The menu opens before the panel is compared, so asking for the current panel during a close
    // still brings the menu back.
    if (!_isVisible)
    {
        (void)Show();
    }
    if (_currentPanel.Get() == &panel)
    {
        return false;
    }
    SelectTab(selectButton);
    HideCurrentPanel(false);
    _currentPanel = Platform::Ref<Game::ScreenBehaviour>(&panel);
    return true;
}

bool BottomMenu::SwitchPanelView(Game::ScreenBehaviour& panel, SelectMenuButton* selectButton)
{
    // Visibility is tested too, because a closing menu still has its current panel and a press
    // must then reopen it. While close-locked, `Hide` does nothing and the answer is still false,
    // so the press has no effect.
    if (_isVisible && _currentPanel.Get() == &panel)
    {
        Hide();
        return false;
    }
    SelectTab(selectButton);
    if (_currentPanel.Get() != &panel)
    {
        HideCurrentPanel(false);
        _currentPanel = Platform::Ref<Game::ScreenBehaviour>(&panel);
    }
    return true;
}

void BottomMenu::SetCurrentPanel(Game::ScreenBehaviour* panel, Game::ScreenView* view, const std::string& tab)
{
    _currentPanel = Platform::Ref<Game::ScreenBehaviour>(panel);
    _currentView = Platform::Ref<Game::ScreenView>(view);
    _currentTab = tab;
    if (panel != nullptr)
    {
        // From now on the back key on this tab screen closes the whole menu, not just the screen.
        panel->SetBackHandler([self = Platform::Ref<BottomMenu>(this)]() {
            if (BottomMenu* menu = self.Get())
            {
                menu->BackFromTab();
            }
        });
    }
    if (MenuView* menuView = _view.Get(); menuView != nullptr && !tab.empty())
    {
        menuView->SetLastTab(tab);
    }
    SetObjectActive(_emptyText.Get(), panel == nullptr);
}

void BottomMenu::HideCurrentPanel(bool closing)
{
    Game::ScreenBehaviour* panel = _currentPanel.Get();
    Game::ScreenView* view = _currentView.Get();
    // The fields are emptied before the panel is hidden, so anything that reacts to the hiding
    // already sees no current tab. On a tab change the empty text switched on here goes off again
    // in `SetCurrentPanel`.
    _currentPanel = {};
    _currentView = {};
    _currentTab.clear();
    SetObjectActive(_emptyText.Get(), true);
    if (panel == nullptr)
    {
        return;
    }
    panel->SetBackHandler({});
    panel->Hide();
    // The menu goes right after a close, and its panel with every tab screen in it: a tab screen
    // still playing its own hiding is taken off the stack and released now, so that its view does
    // not keep the camera still for a screen that is gone.
    if (closing && view != nullptr && view->ScreenInstance() == panel)
    {
        view->HideStart();
        view->HideEnd();
    }
}

void BottomMenu::BackFromTab()
{
    // `Hide` would refuse silently; the lock is checked here first so that the player hears the
    // refusal.
    if (CloseLocked())
    {
        if (auto* audio = Audio())
        {
            audio->PlayWarningSound();
        }
        return;
    }
    Hide();
}

void BottomMenu::OnDestroy()
{
    // Killing the sequence keeps its completion from running on a menu being destroyed, and the
    // camera lock may still be held if the menu was open.
    _openingSequence.Kill();
    _cameraLock.Release();
    if (Game::ScreenBehaviour* panel = _currentPanel.Get())
    {
        panel->SetBackHandler({});
    }
}

void BottomMenu::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _overlayImage.Read(fields, "_overlayImage");
    _menuPanel.Read(fields, "_menuPanel");
    _screensContainer.Read(fields, "_screensContainer");
    _closeButton.Read(fields, "_closeButton");
    _emptyText.Read(fields, "_emptyText");
    _warning.Read(fields, "_warning");
    Platform::UI::ReadClamped(fields, "_overlayAlpha", _overlayAlpha, 0.0f, 1.0f);
    // The tabs' references are filled once the menu is built: the list keeps its size from here.
    const std::vector<Platform::FieldReader> items = fields.Items("_tabs");
    _tabs.clear();
    _tabs.resize(items.size());
    for (size_t i = 0; i < items.size(); i++)
    {
        Tab& tab = _tabs[i];
        if (!items[i].Read("tab", tab.name) || tab.name.empty())
        {
            fields.Error("field '_tabs' needs a \"tab\" name in every entry");
        }
        tab.button.Read(items[i], "button");
        // The view name is optional: without it the tab stays in the strip but is disabled.
        items[i].Read("view", tab.view);
    }
}

} // namespace Screens::Menu
