/*
 * A link passes through three stages: waiting for modules, waiting for its condition, and settled.
 * Start and SetUp keep it hidden during the first two; ApplyState then settles it and ties its
 * visibility to both _enabled and the tutorial state. A click takes the other path, from GoToStore
 * through the shop's creation callback to OpenShop. Subscriptions capture this directly and are
 * therefore reset in OnDestroy, whereas the callback given to the shop holds a Ref.
 */
#include "game/scene/widgets/LinkToStore.h"

#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenBehaviour.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/GameStateManager.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace Game {

namespace {

template <typename T>
T* FindOn(Platform::GameObject* object)
{
    if (object == nullptr)
    {
        return nullptr;
    }
    // The view interfaces are not components themselves, so each component is tested with
    // dynamic_cast. Dead ones are skipped, and the first live match wins.
    for (const auto& component : object->Components())
    {
        if (auto* found = dynamic_cast<T*>(component.get()); found != nullptr && component->IsAlive())
        {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void LinkToStore::SetViews(Platform::Component* menu, Platform::Component* store)
{
    _menuView = menu != nullptr ? &menu->GetGameObject() : nullptr;
    _storeView = store != nullptr ? &store->GetGameObject() : nullptr;
}

IShopView* LinkToStore::StoreView() const
{
    // Looked up on every call instead of cached, so a view registered after this link started is
    // still found.
    IShopView* named = FindOn<IShopView>(_storeView.Get());
    return named != nullptr ? named : IShopView::Current();
}

IMenuView* LinkToStore::MenuView() const
{
    IMenuView* named = FindOn<IMenuView>(_menuView.Get());
    return named != nullptr ? named : IMenuView::Current();
}

void LinkToStore::Start()
{
    // Registration happens in Start, so Live lists links in start order; one that never started is
    // not in it.
    s_live.push_back(this);
    if (Platform::UI::Button* button = _linkEventButton.Get())
    {
        _click = button->OnClick().Subscribe([this]() { GoToStore(); });
    }
    Framework::ModulesManager* manager = _modulesManager.Get();
    if (manager == nullptr || manager->IsLoaded())
    {
        SetUp();
        return;
    }
    // Hidden while modules load, since the condition is not evaluated until SetUp.
    Show(false);
    _loadComplete = manager->OnLoadComplete().Subscribe([this]() {
        _loadComplete.Reset();
        SetUp();
    });
}

void LinkToStore::SetUp()
{
    if (_enableCondition != nullptr)
    {
        auto controller = _enableCondition->GetController();
        // A false result from Start means the condition is still open, so the controller is kept
        // and the link stays hidden. A missing controller is treated like a condition already met.
        if (controller != nullptr && !controller->Start())
        {
            Show(false);
            _enableConditionController = std::move(controller);
            _complete = _enableConditionController->OnComplete().Subscribe([this](Framework::IConditionController&) {
                _complete.Reset();
                // The controller is raising this event: it is disposed now but kept until the link
                // goes, and the condition it came from with it.
                _finishedController = std::move(_enableConditionController);
                _finishedCondition = std::move(_enableCondition);
                _finishedController->Dispose();
                ApplyState();
            });
            return;
        }
        if (controller != nullptr)
        {
            controller->Dispose();
        }
        // The condition is no longer needed once met; the controller made from it has been
        // disposed just above.
        _enableCondition.reset();
    }
    ApplyState();
}

void LinkToStore::ApplyState()
{
    // From here on SetEnabled may change the visibility itself.
    _settled = true;
    // ApplyState is also the tutorial handler, so it runs repeatedly; the check keeps it from
    // subscribing again each time.
    if (!_tutorial.IsConnected())
    {
        _tutorial = GameStateManager::OnTutorialActiveChange().Subscribe([this]() { ApplyState(); });
    }
    Show(_enabled && !GameStateManager::IsTutorialActive());
}

void LinkToStore::SetEnabled(bool enabled)
{
    if (enabled == _enabled)
    {
        return;
    }
    // The value is stored even before settling, and ApplyState uses it later: a link disabled
    // during loading stays hidden when its condition completes.
    _enabled = enabled;
    // Before the link is settled (loading, condition) it stays hidden whatever is written.
    if (_settled)
    {
        Show(_enabled && !GameStateManager::IsTutorialActive());
    }
}

void LinkToStore::Show(bool offered)
{
    _offered = offered;
    // References that no longer resolve are skipped. The button is switched off separately, so it
    // cannot be pressed even if it is not among the hidden objects.
    for (const auto& link : _hideOnDisable)
    {
        if (Platform::Transform* transform = link.Get())
        {
            transform->GetGameObject().SetActive(offered);
        }
    }
    if (Platform::UI::Button* button = _linkEventButton.Get())
    {
        button->SetInteractable(offered);
    }
}

void LinkToStore::GoToStore()
{
    IShopView* shop = StoreView();
    if (shop == nullptr)
    {
        Framework::Log::Warn("LinkToStore", "No shop to open");
        return;
    }
    // The shop may run the callback much later, when this link could already be destroyed, hence
    // the Ref.
    Platform::Ref<LinkToStore> self(this);
    shop->ExecuteWhenShopIsCreated([self]() {
        if (LinkToStore* link = self.Get())
        {
            link->OpenShop();
        }
    });
}

void LinkToStore::OpenShop()
{
    // The view is resolved again because it may have changed or gone between the click and the
    // shop's creation.
    IShopView* shop = StoreView();
    if (shop == nullptr)
    {
        return;
    }
    ScreenBehaviour* shopScreen = shop->ShopScreen();
    // With the shop already visible, the screens are hidden down to it and it only scrolls, and
    // only if a group is set. Otherwise the menu is asked to show the shop and receives the group,
    // even None, along with the request.
    if (shopScreen != nullptr && shopScreen->IsVisible())
    {
        ViewManager::HideUntil(shopScreen, ViewManager::EScreen::Shop);
        if (_snapToOnShow != EStoreGroup::None)
        {
            shop->SnapTo(_snapToOnShow);
        }
        return;
    }
    IMenuView* menu = MenuView();
    ViewManager::HideUntil(menu != nullptr ? menu->MenuScreen() : nullptr);
    if (menu != nullptr)
    {
        menu->ShowShopView(_snapToOnShow);
    }
}

void LinkToStore::OnDestroy()
{
    std::erase(s_live, this);
    _tutorial.Reset();
    _loadComplete.Reset();
    _complete.Reset();
    _click.Reset();
    // Only a controller still waiting needs disposal here; one that completed was disposed in its
    // handler and moved to _finishedController.
    if (_enableConditionController != nullptr)
    {
        _enableConditionController->Dispose();
        _enableConditionController.reset();
    }
}

void LinkToStore::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _linkEventButton.Read(fields, "_linkEventButton");
    if (fields.Has("_enableCondition"))
    {
        _enableCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_enableCondition"));
    }
    int snap = 0;
    if (fields.Read("_snapToOnShow", snap))
    {
        // Numbers outside the enum become None: 4 gives PiggyBank, while 5 or -1 gives None.
        // Adding a group means raising the upper bound here too. If the field is absent, the
        // current value stays.
        _snapToOnShow = snap >= 0 && snap <= 4 ? static_cast<EStoreGroup>(snap) : EStoreGroup::None;
    }
    Platform::ReadRefs(fields, "_hideOnDisable", _hideOnDisable);
    Framework::ModulesManager* manager = nullptr;
    if (fields.ReadAsset("_modulesManager", manager))
    {
        _modulesManager = manager;
    }
    _menuView.Read(fields, "_menuView");
    _storeView.Read(fields, "_storeView");
}

} // namespace Game
