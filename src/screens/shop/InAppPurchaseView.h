#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/time/Scheduler.h"
#include "services/purchases/IInAppPurchasesProvider.h"
#include "services/purchases/InAppPurchaseResult.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Framework {
class IRewardController;
}

namespace Services::Purchases {
class InAppPurchaseProduct;
class InAppPurchasesModule;
} // namespace Services::Purchases

namespace Screens::Shop {

/// Names what a payment that stays pending must grant once it arrives; each seller gives its own.
using GetDeferredPurchaseEventHandler = std::function<std::optional<Services::Purchases::DeferredPurchase>(
    Services::Purchases::InAppPurchaseProduct& product)>;

/// The scene's purchase coordinator. Every real-money purchase goes through `Purchase`: one at a
/// time (a second one while the first waits for the store is refused, and price buttons stay
/// disabled meanwhile), its outcome reaches the seller once, and a failed or pending payment shows
/// the response popup. A payment that arrives later (a pending one, or one paid before a crash)
/// is granted at once through the purchase module, which saves the grant before it tells the
/// store, so no payment ever waits on the interface; the player is shown it once no screen covers
/// the game: the completed popup, then, as it closes, the reward popup. Fields:
/// "_inAppPurchasesModule" (module key), "_responseView" and "_completedView" (the popups'
/// template keys). Main thread only.
class InAppPurchaseView final : public Platform::Component
{
public:
    /// How long a pending grant waits before it looks for open screens again.
    static constexpr double kGrantWait = 0.2;

    InAppPurchaseView();
    ~InAppPurchaseView() override;
    InAppPurchaseView(const InAppPurchaseView&) = delete;
    InAppPurchaseView& operator=(const InAppPurchaseView&) = delete;

    /// Buys the store item. `onEnd` is called exactly once: true when the payment completed (the
    /// seller grants and shows its reward), false when it failed, is pending or was refused
    /// because another purchase is in course. `getDeferred` (may be empty) names what a pending
    /// payment grants later.
    void Purchase(
        const Services::Purchases::ProductData& product, std::function<void(bool)> onEnd,
        GetDeferredPurchaseEventHandler getDeferred);

    /// A purchase waits for the store's answer.
    bool IsPurchasing() const { return static_cast<bool>(_iapEndCallback); }

    /// Raised with `IsPurchasing()` when it changes.
    Platform::Sink<bool> OnPurchasingChange() { return Platform::Sink<bool>(_onPurchasingChange); }

    /// The purchase outcome of the purchase in course.
    void InAppPurchaseEndCallback(const Services::Purchases::InAppPurchaseResult& result);

    /// Decides whether and how a delivered purchase is granted now.
    void CheckDeferredReward(const std::shared_ptr<Services::Purchases::IPurchase>& purchase);

    /// Null before the module has been found.
    Services::Purchases::InAppPurchasesModule* InAppPurchasesModule() const;

    /// Granted payments still to be shown to the player.
    size_t PresentationsWaiting() const { return _presentations.size(); }

    /// The first live coordinator of the loaded scenes, or null.
    static InAppPurchaseView* Find();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Initialize();

    /// What the player is shown of a payment that arrived: the completed popup and the reward
    /// it granted, or the response popup for a payment the store refused in the end.
    struct Presentation
    {
        Services::Purchases::InAppPurchaseResult result;
        std::shared_ptr<Framework::IRewardController> reward;
    };

    void WaitForFreeScreen();
    void PresentNext();
    void ShowResponse(const Services::Purchases::InAppPurchaseResult& result);
    void SetPurchasing(std::function<void(bool)> onEnd);

    std::string _inAppPurchasesModule = "InAppPurchases";
    std::string _responseView = "InAppPurchaseResponse";
    std::string _completedView = "DeferredInAppPurchaseCompleted";
    std::function<void(bool)> _iapEndCallback;
    GetDeferredPurchaseEventHandler _getDeferredPurchaseCallback;
    std::deque<Presentation> _presentations;
    Platform::ScheduleHandle _wait;
    Platform::Subscription _openScreenHide;
    Platform::Subscription _presentedHide;
    /// A presentation waits for a free screen or is on screen.
    bool _presenting = false;
    bool _handlesPending = false;
    Platform::Event<bool> _onPurchasingChange;
    Platform::Subscription _initialize;
};

} // namespace Screens::Shop
