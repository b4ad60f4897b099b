/*
 * Runs a scene's purchases along two paths. A purchase started here holds the seller's callback
 * until the store answers, and that stored callback is also the flag that blocks a second
 * purchase. A payment that arrives on its own is checked against the current scene, processed and
 * granted, then queued. The queue is shown one entry at a time: wait, check for open screens, show
 * a popup, show the reward when it hides, and start again. `Start` must find an initialised module
 * before arriving payments are handled, and `OnDestroy` undoes the handler, the waits and the open
 * callback.
 */
#include "screens/shop/InAppPurchaseView.h"

#include "framework/blocks/IReward.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/Scene.h"
#include "framework/scenes/ScenesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "screens/shop/DeferredInAppPurchaseCompletedScreen.h"
#include "screens/shop/InAppPurchaseResponseScreen.h"
#include "screens/store/RewardScreen.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "services/purchases/InAppPurchasesSettings.h"

#include <algorithm>

namespace Screens::Shop {

namespace {
constexpr std::string_view kLogClass = "InAppPurchaseView";

using Services::Purchases::EInAppPurchaseState;
using Services::Purchases::InAppPurchaseProduct;
using Services::Purchases::InAppPurchaseResult;
using Services::Purchases::IPurchase;

// Empty without a current scene, so a payment restricted to "Main" does not match and stays
// pending.
std::string CurrentSceneKey()
{
    const Framework::Scene* scene = Framework::ScenesManager::CurrentScene();
    return scene != nullptr ? scene->Key() : std::string();
}

std::string_view StateName(EInAppPurchaseState state)
{
    switch (state)
    {
        case EInAppPurchaseState::Completed:
            return "Completed";
        case EInAppPurchaseState::Error:
            return "Error";
        case EInAppPurchaseState::Deferred:
            return "Deferred";
    }
    return "Unknown";
}
} // namespace

InAppPurchaseView::InAppPurchaseView() = default;

InAppPurchaseView::~InAppPurchaseView() = default;

Services::Purchases::InAppPurchasesModule* InAppPurchaseView::InAppPurchasesModule() const
{
    // Null both when the key finds nothing and when it names a module of another type, so callers
    // test the result.
    return dynamic_cast<Services::Purchases::InAppPurchasesModule*>(
        Framework::ModulesManager::Get(_inAppPurchasesModule));
}

void InAppPurchaseView::Start()
{
    Services::Purchases::InAppPurchasesModule* module = InAppPurchasesModule();
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "No purchase module \"{0}\": nothing can be bought", _inAppPurchasesModule);
        return;
    }
    // A module that is already initialised is used at once; otherwise the subscription below is
    // dropped on its first call, so `Initialize` runs once.
    if (module->IsInitialized())
    {
        Initialize();
        return;
    }
    _initialize = module->OnInitialize().Subscribe([this]() {
        _initialize.Reset();
        Initialize();
    });
}

void InAppPurchaseView::Initialize()
{
    Services::Purchases::InAppPurchasesModule* module = InAppPurchasesModule();
    if (module == nullptr)
    {
        return;
    }
    // From now on this scene presents the payments that arrive; the module takes them back when
    // the scene ends (OnDestroy), so a view that is gone never acts on one.
    _handlesPending = true;
    std::weak_ptr<const void> life = LifeToken();
    // The handler is installed before the existing list is read, so a payment that arrives in
    // between is not missed. One that comes by both ways is stopped by the `IsStillPending` test
    // in `CheckDeferredReward`.
    module->SetPendingPurchaseHandler([this, life](std::shared_ptr<IPurchase> purchase) {
        if (!life.expired())
        {
            CheckDeferredReward(purchase);
        }
    });
    const Services::Purchases::IInAppPurchasesProvider& provider = module->Controller();
    if (const auto* pending = provider.PendingPurchases(); pending != nullptr && provider.HasPendingPurchases())
    {
        // Handling a purchase may complete it and alter the provider's list, so the loop walks a
        // copy whose iterators stay valid.
        const auto copy = *pending;
        for (const auto& purchase : copy)
        {
            CheckDeferredReward(purchase);
        }
    }
}

void InAppPurchaseView::OnDestroy()
{
    _initialize.Reset();
    // During shutdown the engine may be gone before the scene's components, and then there is no
    // scheduler to cancel the wait in.
    if (Platform::Engine::HasCurrent())
    {
        auto& scheduler = Platform::Engine::Current().GetScheduler();
        scheduler.Cancel(_wait);
    }
    _openScreenHide.Reset();
    _presentedHide.Reset();
    _presentations.clear();
    _presenting = false;
    // Only a view that installed its handler removes it. One destroyed while still waiting for the
    // module leaves the current handler alone.
    if (_handlesPending)
    {
        if (Services::Purchases::InAppPurchasesModule* module = InAppPurchasesModule())
        {
            module->SetPendingPurchaseHandler(nullptr);
        }
        _handlesPending = false;
    }
    if (_iapEndCallback)
    {
        // The store's answer can no longer reach this scene: the seller hears of it now.
        auto onEnd = std::move(_iapEndCallback);
        // A moved-from `std::function` has an unspecified state, so it is cleared explicitly.
        // `IsPurchasing` then reads false before the seller's code runs.
        _iapEndCallback = nullptr;
        onEnd(false);
    }
}

void InAppPurchaseView::SetPurchasing(std::function<void(bool)> onEnd)
{
    const bool was = IsPurchasing();
    _iapEndCallback = std::move(onEnd);
    // Listeners hear only of a real change between none and one: storing a callback where there
    // was none raises true, clearing it raises false, and clearing an empty one raises nothing.
    if (was != IsPurchasing())
    {
        _onPurchasingChange.Raise(IsPurchasing());
    }
}

void InAppPurchaseView::Purchase(
    const Services::Purchases::ProductData& product, std::function<void(bool)> onEnd,
    GetDeferredPurchaseEventHandler getDeferred)
{
    Services::Purchases::InAppPurchasesModule* module = InAppPurchasesModule();
    // A refusal answers the new seller with false straight away and leaves the callbacks of the
    // purchase in course untouched.
    if (IsPurchasing() || module == nullptr)
    {
        Framework::Log::Warn(
            kLogClass,
            module == nullptr ? "{0} cannot be bought: no purchase module"
                              : "{0} is not bought: another purchase waits for the store",
            product.Id());
        if (onEnd)
        {
            onEnd(false);
        }
        return;
    }
    // Both callbacks are stored before the store is asked, so an answer given within the call to
    // `product.Purchase` already finds them.
    _getDeferredPurchaseCallback = std::move(getDeferred);
    // An empty `onEnd` is replaced by a function that does nothing, because an empty
    // `_iapEndCallback` would mean that no purchase is in course and let a second one through.
    SetPurchasing(onEnd ? std::move(onEnd) : [](bool) {});
    std::weak_ptr<const void> life = LifeToken();
    // The store may answer after this component is gone; the life token is tested before `this` is
    // touched.
    product.Purchase(*module, [this, life](const InAppPurchaseResult& result) {
        if (!life.expired())
        {
            InAppPurchaseEndCallback(result);
        }
    });
}

void InAppPurchaseView::InAppPurchaseEndCallback(const InAppPurchaseResult& result)
{
    const EInAppPurchaseState state = result.State();
    if (state != EInAppPurchaseState::Completed && state != EInAppPurchaseState::Error
        && state != EInAppPurchaseState::Deferred)
    {
        return;
    }
    // The seller's description of the reward is stored now, while its callback is still held, for
    // `CheckDeferredReward` to find when the payment arrives. Only `CreateOnPurchase` products
    // need this; a record without a reward is not stored.
    if (state == EInAppPurchaseState::Deferred)
    {
        Services::Purchases::InAppPurchasesModule* module = InAppPurchasesModule();
        InAppPurchaseProduct* product = module != nullptr && result.ProductId()
            ? module->Settings().GetProductByProductId(*result.ProductId())
            : nullptr;
        if (product != nullptr && _getDeferredPurchaseCallback
            && product->DeferredPurchaseMode() == InAppPurchaseProduct::EDeferredPurchaseMode::CreateOnPurchase)
        {
            if (auto record = _getDeferredPurchaseCallback(*product); record && record->Reward())
            {
                module->Controller().AddDeferredPurchase(std::move(*record));
            }
        }
    }
    // Taken through SetPurchasing, which sees the change: a moved-from callback would already
    // read as none and leave every price button switched off.
    std::function<void(bool)> onEnd = _iapEndCallback;
    // Both callbacks are cleared before `onEnd` runs, so the seller may start another purchase
    // from inside it without being refused or having its new callbacks wiped.
    _getDeferredPurchaseCallback = nullptr;
    SetPurchasing(nullptr);
    if (onEnd)
    {
        onEnd(state == EInAppPurchaseState::Completed);
    }
    // A completed purchase opens no popup here, since the seller shows its own reward. A pending
    // one counts as false for the seller but still gets its text.
    if (state != EInAppPurchaseState::Completed)
    {
        ShowResponse(result);
    }
}

void InAppPurchaseView::ShowResponse(const InAppPurchaseResult& result)
{
    Game::ScreenView* view = Game::ScreenView::Find(_responseView);
    if (view == nullptr)
    {
        Framework::Log::Error(kLogClass, "No response popup \"{0}\" to tell the player", _responseView);
        return;
    }
    // The lambda holds its own copy of the result, so it does not depend on how long the caller's
    // reference lives.
    view->Show<InAppPurchaseResponseScreen>([result](InAppPurchaseResponseScreen& screen) { screen.Setup(result); });
}

void InAppPurchaseView::CheckDeferredReward(const std::shared_ptr<IPurchase>& purchase)
{
    Services::Purchases::InAppPurchasesModule* module = InAppPurchasesModule();
    if (!purchase || module == nullptr)
    {
        return;
    }
    if (!module->IsStillPending(*purchase))
    {
        // Granted and confirmed already (the store's notice comes a frame after the purchase
        // joined the pending list, which this scene may have read first).
        return;
    }
    const std::string productId = purchase->ProductId();
    InAppPurchaseProduct* product = module->Settings().GetProductByProductId(productId);
    if (product == nullptr)
    {
        Framework::Log::Error(kLogClass, "A payment of {0} stays pending: no product sells it", productId);
        return;
    }
    std::vector<std::string> scenes;
    using EMode = InAppPurchaseProduct::EDeferredPurchaseMode;
    // Collects the keys of the scenes that may grant the payment; an empty list allows any scene.
    // A mode not listed here returns before the purchase is processed.
    switch (product->DeferredPurchaseMode())
    {
        case EMode::CreateOnPurchase:
            // Without a record (the game died before the store answered) the product's own reward
            // is granted: the player has paid.
            if (auto record = module->Controller().GetDeferredPurchase(*product))
            {
                scenes = record->Scenes();
            }
            break;
        case EMode::CreateOnReceive:
            scenes = {"Main"};
            break;
        case EMode::Configure:
            scenes = product->GetDeferredPurchase().Scenes();
            break;
        default:
            return;
    }
    // With scenes {"Main"} and current scene "Shop" the method stops here, before `Process`, so
    // the payment stays pending. The view of a later scene meets it again when its `Initialize`
    // reads the pending list.
    if (!scenes.empty() && std::find(scenes.begin(), scenes.end(), CurrentSceneKey()) == scenes.end())
    {
        Framework::Log::Notice(kLogClass, "A payment of {0} waits for a scene that may grant it", productId);
        return;
    }
    InAppPurchaseResult result = purchase->Process();
    switch (result.State())
    {
        case EInAppPurchaseState::Completed:
        {
            std::shared_ptr<Framework::IRewardController> taken;
            // The module grants, saves the grant with the mark that it was granted, and only then
            // tells the store; a payment delivered twice is granted once.
            if (!module->GrantPendingPurchase(purchase, &taken))
            {
                return;
            }
            _presentations.push_back({std::move(result), std::move(taken)});
            break;
        }
        case EInAppPurchaseState::Error:
            // A refused payment has nothing to grant, so it is completed directly. Its null reward
            // means that no reward popup follows the response popup.
            module->Controller().CompletePurchase(*purchase);
            _presentations.push_back({std::move(result), nullptr});
            break;
        case EInAppPurchaseState::Deferred:
            Framework::Log::Error(kLogClass, "Unexpected result: {0}", StateName(result.State()));
            return;
    }
    // One chain of waits serves the whole queue. If two payments arrive together, the first starts
    // the chain and the second only joins the queue, to be shown after it.
    if (!_presenting)
    {
        _presenting = true;
        WaitForFreeScreen();
    }
}

void InAppPurchaseView::WaitForFreeScreen()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // Drops the earlier timer and the earlier hide subscription, so a single trigger is left to
    // continue the chain.
    scheduler.Cancel(_wait);
    _openScreenHide.Reset();
    // The open screens are read when the 0.2 delay ends, not when it starts, so a screen opened in
    // the meantime still holds the presentation back.
    _wait = scheduler.Delay(
        kGrantWait,
        [this]() {
            _wait = {};
            const auto& open = Game::ViewManager::CurrentScreens();
            if (!open.empty())
            {
                // The first screen opened closes last: look again once it has.
                _openScreenHide = open.front()->OnHide().Subscribe([this]() {
                    _openScreenHide.Reset();
                    WaitForFreeScreen();
                });
                return;
            }
            PresentNext();
        },
        this);
}

void InAppPurchaseView::PresentNext()
{
    // The chain ends here; the next payment to arrive finds `_presenting` false and starts a new
    // one.
    if (_presentations.empty())
    {
        _presenting = false;
        return;
    }
    Presentation next = std::move(_presentations.front());
    // The entry leaves the queue before its popup opens, so `PresentationsWaiting` does not count
    // the one on screen, while `_presenting` stays true until it closes.
    _presentations.pop_front();
    const bool completed = next.result.IsComplete();
    Game::ScreenView* view = Game::ScreenView::Find(completed ? _completedView : _responseView);
    if (view == nullptr)
    {
        Framework::Log::Error(kLogClass, "No popup to show an arrived payment in");
        // A missing popup costs the player only the display: a completed payment was granted
        // before it was queued. The remaining entries go on through a new wait.
        _presenting = !_presentations.empty();
        if (_presenting)
        {
            WaitForFreeScreen();
        }
        return;
    }
    if (completed)
    {
        view->Show<DeferredInAppPurchaseCompletedScreen>(
            [result = next.result](DeferredInAppPurchaseCompletedScreen& screen) { screen.Setup(result); });
    }
    else
    {
        view->Show<InAppPurchaseResponseScreen>(
            [result = next.result](InAppPurchaseResponseScreen& screen) { screen.Setup(result); });
    }
    // The reward travels inside the hide callback, so it appears after the completed popup and not
    // on top of it. The lambda is `mutable` because it moves the reward out to the reward view.
    _presentedHide = view->OnHide().Subscribe([this, reward = std::move(next.reward)]() mutable {
        _presentedHide.Reset();
        if (reward != nullptr)
        {
            if (Screens::Store::RewardView* rewards = Screens::Store::RewardView::Find())
            {
                rewards->Show(std::move(reward));
            }
        }
        // With two entries queued, closing the first popup leaves one, so a new wait begins;
        // closing the second leaves none and sets the flag to false.
        _presenting = !_presentations.empty();
        if (_presenting)
        {
            WaitForFreeScreen();
        }
    });
}

InAppPurchaseView* InAppPurchaseView::Find()
{
    for (Platform::LoadedScene* scene : Platform::Engine::Current().AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            // Objects that are no longer alive are skipped, so a coordinator on its way out is not
            // handed to a caller.
            if (auto* view = object->IsAlive() ? object->GetComponent<InAppPurchaseView>() : nullptr)
            {
                return view;
            }
        }
    }
    return nullptr;
}

void InAppPurchaseView::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_inAppPurchasesModule", _inAppPurchasesModule);
    fields.Read("_responseView", _responseView);
    fields.Read("_completedView", _completedView);
}

} // namespace Screens::Shop
