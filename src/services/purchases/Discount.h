#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/blocks/ITimerConfig.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <vector>

namespace Services::Purchases {

class InAppPurchaseProduct;

/// How a discount begins.
enum class EActivationMode : int32_t
{
    /// Never runs.
    None = 0,
    /// Runs while a date range runs.
    DateTimeRange = 1,
    /// Begins when a condition is met, then lasts for a timer.
    BeginsWithCondition = 2,
};

/// While it runs, the products it covers sell their discount item. Fields:
/// "_defineCoveredProducts", "_coveredProducts" (product asset names, in priority order),
/// "_activationMode", "_dateRangeCondition" and "_beginCondition" (condition records),
/// "_endTimer" (a timer record).
class Discount final : public Platform::DataAsset
{
public:
    Discount();
    ~Discount() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    bool DefineCoveredProducts() const { return _defineCoveredProducts; }

    const std::vector<InAppPurchaseProduct*>& CoveredProducts() const { return _coveredProducts; }

    EActivationMode ActivationMode() const { return _activationMode; }

    Framework::ICondition* DateRangeCondition() const { return _dateRangeCondition.get(); }

    Framework::ICondition* BeginCondition() const { return _beginCondition.get(); }

    /// The record of the timer a begun discount lasts for; null when none is configured.
    const Framework::ITimerConfig* EndTimer() const { return _endTimer.get(); }

    /// For discounts made in code (tests).
    void SetCoveredProducts(bool define, std::vector<InAppPurchaseProduct*> products);
    void SetActivation(
        EActivationMode mode, std::unique_ptr<Framework::ICondition> condition,
        std::unique_ptr<Framework::ITimerConfig> endTimer = nullptr);

private:
    bool _defineCoveredProducts = false;
    std::vector<InAppPurchaseProduct*> _coveredProducts;
    EActivationMode _activationMode = EActivationMode::None;
    std::unique_ptr<Framework::ICondition> _dateRangeCondition;
    std::unique_ptr<Framework::ICondition> _beginCondition;
    std::unique_ptr<Framework::ITimerConfig> _endTimer;
};

} // namespace Services::Purchases
