/*
 * Fills a discount with its covered products, activation mode, conditions and end timer, either
 * from asset fields in Deserialize or from code through the two setters. It only stores them;
 * nothing here evaluates a condition or starts the timer.
 */
#include "services/purchases/Discount.h"

#include "framework/config/ConfigRecords.h"
#include "platform/io/FieldReader.h"
#include "services/purchases/InAppPurchaseProduct.h"

namespace Services::Purchases {

Discount::Discount() = default;
// Defaulted here and not in the header, where a unique_ptr to a merely declared type could not be
// destroyed.
Discount::~Discount() = default;

void Discount::Deserialize(const Platform::FieldReader& fields)
{
    DataAsset::Deserialize(fields);
    fields.Read("_defineCoveredProducts", _defineCoveredProducts);
    fields.ReadAssetList("_coveredProducts", _coveredProducts);
    int mode = static_cast<int>(_activationMode);
    if (fields.Read("_activationMode", mode))
    {
        if (mode >= 0 && mode <= 2)
        {
            _activationMode = static_cast<EActivationMode>(mode);
        }
        else
        {
            fields.Child("_activationMode").Error("not an activation mode; the discount never runs");
        }
    }
    // The blocks from here on are read whatever the mode, and an absent one leaves its member as
    // it was.
    if (fields.Has("_dateRangeCondition"))
    {
        _dateRangeCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_dateRangeCondition"));
    }
    if (fields.Has("_beginCondition"))
    {
        _beginCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_beginCondition"));
    }
    if (fields.Has("_endTimer"))
    {
        _endTimer = Framework::ConfigRecords::ReadTimer(fields.Child("_endTimer"));
    }
}

void Discount::SetCoveredProducts(bool define, std::vector<InAppPurchaseProduct*> products)
{
    _defineCoveredProducts = define;
    _coveredProducts = std::move(products);
}

void Discount::SetActivation(
    EActivationMode mode, std::unique_ptr<Framework::ICondition> condition,
    std::unique_ptr<Framework::ITimerConfig> endTimer)
{
    _activationMode = mode;
    // The mode picks the slot that receives the condition, and the other slot keeps what it held.
    // The end timer is replaced in either case, so passing null clears it.
    if (mode == EActivationMode::DateTimeRange)
    {
        _dateRangeCondition = std::move(condition);
    }
    else
    {
        _beginCondition = std::move(condition);
    }
    _endTimer = std::move(endTimer);
}

} // namespace Services::Purchases
