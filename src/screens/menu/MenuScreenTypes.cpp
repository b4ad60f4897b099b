/*
 * Makes the bottom menu's components known to the engine by type name and binds their operations
 * to string names, so that they can be created and called by name. Each type is registered ahead
 * of its own bindings. SelectMenuButton gets no bindings here: its methods are called from code.
 */
#include "screens/menu/MenuScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/menu/BottomMenu.h"
#include "screens/menu/MenuView.h"
#include "screens/menu/SelectMenuButton.h"

namespace Screens::Menu {

void RegisterMenuScreenTypes(Platform::Engine& engine)
{
    using Platform::UI::Bindings;
    auto& components = engine.ComponentTypes();
    components.Register<BottomMenu>("BottomMenu");
    Bindings::Register<BottomMenu>("BottomMenu", "Hide", &BottomMenu::Hide);
    Bindings::Register<BottomMenu>("BottomMenu", "SwitchTab", &BottomMenu::SwitchTab);
    Bindings::Register<BottomMenu>("BottomMenu", "ShowLockedWarning", &BottomMenu::ShowLockedWarning);
    components.Register<MenuView>("MenuView");
    Bindings::Register<MenuView>("MenuView", "Open", &MenuView::Open);
    Bindings::Register<MenuView>("MenuView", "Hide", &MenuView::Hide);
    Bindings::Register<MenuView>("MenuView", "ShowTab", &MenuView::ShowTab);
    Bindings::Register<MenuView>("MenuView", "SwitchTab", &MenuView::SwitchTab);
    // ShowShopView is overloaded, so the cast picks the version without arguments; the bare member
    // pointer would be ambiguous.
    Bindings::Register<MenuView>(
        "MenuView", "ShowShopView", static_cast<void (MenuView::*)()>(&MenuView::ShowShopView));
    Bindings::Register<MenuView>("MenuView", "SwitchShopView", &MenuView::SwitchShopView);
    components.Register<SelectMenuButton>("SelectMenuButton");
}

} // namespace Screens::Menu
