/*
 * Passes menu requests from the scene on to the BottomMenu screen, which may not be built yet.
 * Opening calls go through ExecuteWhenScreenIsCreate and look the screen up again inside the
 * callback, while Hide acts only on a screen that exists. The last tab and the disabled tabs are
 * kept here, so they outlast one screen, and InitializeScreen hands this view to the screen
 * through Setup.
 */
#include "screens/menu/MenuView.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "screens/menu/SelectMenuButton.h"
#include "toolkit/buttons/StyledButton.h"

namespace Screens::Menu {

bool MenuView::IsOpen() const
{
    const BottomMenu* menu = Screen();
    return menu != nullptr && menu->IsVisible();
}

void MenuView::Show()
{
    ExecuteWhenScreenIsCreate([this]() {
        if (BottomMenu* menu = Screen())
        {
            (void)menu->Show();
        }
    });
}

void MenuView::Hide()
{
    if (BottomMenu* menu = Screen())
    {
        menu->Hide();
    }
}

void MenuView::Open()
{
    ExecuteWhenScreenIsCreate([this]() {
        BottomMenu* menu = Screen();
        if (menu == nullptr)
        {
            return;
        }
        std::string tab = _lastTab;
        // The remembered tab is used only if it has a view and is enabled; otherwise the first tab
        // in Tabs() order that meets both wins. With tabs A, B and C, B remembered but disabled
        // and A without a view, C opens.
        if (tab.empty() || menu->TabView(tab) == nullptr || !TabEnabled(tab))
        {
            tab.clear();
            for (const std::string& name : menu->Tabs())
            {
                if (menu->TabView(name) != nullptr && TabEnabled(name))
                {
                    tab = name;
                    break;
                }
            }
        }
        if (tab.empty())
        {
            // No tab has a screen yet: the menu opens on its empty panel.
            (void)menu->Show();
            return;
        }
        menu->ShowTab(tab);
    });
}

void MenuView::ShowTab(const std::string& tab)
{
    // The tab is captured by value, because the callback may run after the caller's string is
    // gone.
    ExecuteWhenScreenIsCreate([this, tab]() {
        if (BottomMenu* menu = Screen())
        {
            menu->ShowTab(tab);
        }
    });
}

void MenuView::SwitchTab(const std::string& tab)
{
    ExecuteWhenScreenIsCreate([this, tab]() {
        if (BottomMenu* menu = Screen())
        {
            menu->SwitchTab(tab);
        }
    });
}

void MenuView::ShowShopView(Game::EStoreGroup snapTo)
{
    ExecuteWhenScreenIsCreate([this, snapTo]() {
        if (BottomMenu* menu = Screen())
        {
            menu->ShowTab(std::string(BottomMenu::kShopTab), snapTo);
        }
    });
}

void MenuView::SetGameButtonShown(bool shown)
{
    if (Platform::Transform* button = _gameButton.Get())
    {
        button->GetGameObject().SetActive(shown);
    }
}

void MenuView::SetTabEnabled(std::string_view tab, bool enabled)
{
    // erase and emplace tell whether the set really changed, so repeating the same setting does
    // not refresh the tabs.
    const bool changed = enabled ? _disabledTabs.erase(std::string(tab)) > 0 : _disabledTabs.emplace(tab).second;
    if (BottomMenu* menu = Screen(); changed && menu != nullptr)
    {
        menu->RefreshTabs();
    }
}

void MenuView::InitializeScreen(Game::ScreenBehaviour& screen)
{
    Game::View<BottomMenu>::InitializeScreen(screen);
    if (auto* menu = dynamic_cast<BottomMenu*>(&screen))
    {
        menu->Setup(*this);
    }
}

void MenuView::Awake()
{
    s_current = this;
    Game::IMenuView::SetCurrent(this);
}

void MenuView::OnDestroy()
{
    // Only the view that is still current clears the pointer, so destroying an older view does not
    // drop one that awoke later.
    if (s_current == this)
    {
        s_current = nullptr;
    }
    Game::IMenuView::Release(this);
    Game::View<BottomMenu>::OnDestroy();
}

void MenuView::Deserialize(const Platform::FieldReader& fields)
{
    Game::View<BottomMenu>::Deserialize(fields);
    _gameButton.Read(fields, "_gameButton");
}

} // namespace Screens::Menu
