/*
 * Opens the shop on request and passes scroll targets to it. A sales link starts a delay, after
 * which the code checks for open screens and for the offline reward popup; if either is in the way
 * it waits for that to hide and starts the delay again. Once the way is free, the shop opens
 * through the menu, or through this object's own screen view when there is no menu. One timer
 * handle and one hide subscription hold the whole waiting state, so at most one attempt is
 * pending.
 */
#include "screens/shop/ShopView.h"

#include "framework/log/Log.h"
#include "game/scene/screens/IOfflineRewardView.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiFields.h"
#include "screens/menu/MenuView.h"
#include "screens/shop/ShopScreen.h"
#include "services/deeplinks/DeepLinkManager.h"

namespace Screens::Shop {

namespace {
constexpr std::string_view kLogClass = "ShopView";
}

Game::ScreenView* ShopView::View() const
{
    return GetGameObject().GetComponent<Game::ScreenView>();
}

void ShopView::Awake()
{
    Game::IShopView::SetCurrent(this);
}

void ShopView::Start()
{
    Services::DeepLinks::DeepLinkManager* links = Services::DeepLinks::DeepLinkManager::Instance();
    // Without a link manager only the link route is missing; Show and SnapTo still work.
    if (links == nullptr)
    {
        return;
    }
    _salesLink = links->OnSalesDeepLink().Subscribe([this]() { OpenWhenFree(); });
}

void ShopView::OpenWhenFree()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // A new request replaces the pending one. With the 0.5 s delay, links at 0 s and 0.3 s lead to
    // one attempt at 0.8 s.
    scheduler.Cancel(_wait);
    _openScreenHide.Reset();
    _wait = scheduler.Delay(
        static_cast<double>(_delay), [this]() { TryOpen(); }, this);
}

void ShopView::TryOpen()
{
    // The timer has fired, so its handle is cleared and no longer stands for a pending wait.
    _wait = {};
    const auto& open = Game::ViewManager::CurrentScreens();
    if (!open.empty())
    {
        // The first screen opened closes last: try again once it has.
        _openScreenHide = open.front()->OnHide().Subscribe([this]() {
            _openScreenHide.Reset();
            OpenWhenFree();
        });
        return;
    }
    if (Game::IOfflineRewardView* offline = Game::IOfflineRewardView::Current();
        offline != nullptr && offline->WillBeShow())
    {
        // The popup is announced but may not be among the open screens yet, hence the separate
        // test. Its hiding restarts the wait instead of calling Show, because another screen may
        // have opened meanwhile.
        _openScreenHide = offline->OnPopupHidden().Subscribe([this]() {
            _openScreenHide.Reset();
            OpenWhenFree();
        });
        return;
    }
    Show();
}

void ShopView::Show(Game::EStoreGroup snapTo)
{
    if (Menu::MenuView* menu = Menu::MenuView::Current())
    {
        menu->ShowShopView(snapTo);
        return;
    }
    Game::ScreenView* view = View();
    if (view == nullptr)
    {
        Framework::Log::Error(kLogClass, "The shop's object has no screen view to open");
        return;
    }
    // The group is handed over in the setup callback so that the shop knows it before its build
    // ends, which is when it scrolls there.
    view->Show<Screens::Shop::ShopScreen>(
        [snapTo](Screens::Shop::ShopScreen& shop) { shop.SetSnapToGroupOnShow(snapTo); });
}

void ShopView::ExecuteWhenShopIsCreated(std::function<void()> callback)
{
    // With no screen view the callback is dropped, not run.
    if (Game::ScreenView* view = View())
    {
        view->ExecuteWhenScreenIsCreate(std::move(callback));
    }
}

Game::ScreenBehaviour* ShopView::ShopScreen() const
{
    const Game::ScreenView* view = View();
    return view != nullptr ? view->ScreenInstance() : nullptr;
}

void ShopView::SnapTo(Game::EStoreGroup group)
{
    // Casting null gives null, so one test covers both no screen and a screen of another type.
    auto* shop = dynamic_cast<Screens::Shop::ShopScreen*>(ShopScreen());
    if (shop == nullptr)
    {
        return;
    }
    // Until the build has placed every row the target's position is not final, so the group is
    // stored for the end of the build.
    if (shop->IsBuilt())
    {
        shop->SnapTo(group);
        return;
    }
    shop->SetSnapToGroupOnShow(group);
}

void ShopView::OnDestroy()
{
    Game::IShopView::Release(this);
    _salesLink.Reset();
    _openScreenHide.Reset();
    // The engine may already be gone at shutdown, and the scheduler is reached only through it.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_wait);
    }
}

void ShopView::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Platform::UI::ReadClamped(fields, "_delay", _delay, 0.0f, 10.0f);
}

} // namespace Screens::Shop
