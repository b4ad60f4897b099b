#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/timers/Timer.h"
#include "platform/core/Event.h"

#include <memory>
#include <vector>

namespace Services::Purchases {

class Discount;
class InAppPurchaseProduct;
class InAppPurchasesModule;

/// The running state of one discount. Main thread only.
class DiscountController final
{
public:
    DiscountController(InAppPurchasesModule& context, Discount& model);
    ~DiscountController();
    DiscountController(const DiscountController&) = delete;
    DiscountController& operator=(const DiscountController&) = delete;

    Discount& Model() const { return _model; }

    bool IsActive() const { return _isActive; }

    Framework::IConditionController* ActivationConditionController() const
    {
        return _activationConditionController.get();
    }

    /// The running end timer; null while none runs.
    const Framework::Timer* EndTimer() const { return _endTimer.get(); }

    /// Starts the discount; true when it began at once and its end must be saved.
    bool Init();
    /// Restores a running discount that ends at `endTime` (real time since start-up); answers
    /// whether a save is needed.
    bool Init(double endTime);

    /// The named products, or every catalogue product with discount data.
    std::vector<InAppPurchaseProduct*> GetCoveredProducts() const;

    void Dispose();

    Platform::Sink<DiscountController&> OnDiscountBegin()
    {
        return Platform::Sink<DiscountController&>(_onDiscountBegin);
    }

    Platform::Sink<DiscountController&> OnDiscountEnd() { return Platform::Sink<DiscountController&>(_onDiscountEnd); }

private:
    void Begin();
    void StartEndTimer(const double* endTime);
    void OnConditionComplete();
    void OnDateRangeProgress();
    void OnEndTimer();
    void SaveRecord();

    InAppPurchasesModule& _context;
    Discount& _model;
    bool _isActive = false;
    std::unique_ptr<Framework::IConditionController> _activationConditionController;
    std::unique_ptr<Framework::Timer> _endTimer;
    Platform::Subscription _conditionSubscription;
    Platform::Subscription _timerSubscription;
    Platform::Event<DiscountController&> _onDiscountBegin;
    Platform::Event<DiscountController&> _onDiscountEnd;
};

} // namespace Services::Purchases
