/*
 * Picks an offer for a currency shortfall from the configured mode, rounding step, threshold and
 * deal list. GetNotEnoughCurrencyDeal chooses the strategy; the minimal ones build a deal from the
 * rounded amount and the single product, and the selective one takes a ready deal from the list.
 * The threshold mode joins the two, rounding first and then comparing. Deserialize or Set fills
 * the settings, and the queries only read them.
 */
#include "game/state/NotEnoughCurrencyFactory.h"

#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

#include <cmath>

namespace Game {

namespace {
constexpr std::string_view kLogClass = "NotEnoughCurrencyFactory";
}

void NotEnoughCurrencyFactory::Set(
    EFactoryMode mode, Platform::DataAsset* product, bool useRound, int roundValue, float threshold,
    std::vector<CurrencyDeal> deals)
{
    _factoryMode = mode;
    _iapProduct = product;
    _useRound = useRound;
    _roundValue = roundValue;
    _ammountThreshold = threshold;
    _currencyDeals = std::move(deals);
}

CurrencyDeal NotEnoughCurrencyFactory::GetNotEnoughCurrencyDeal(double currencyValue) const
{
    switch (_factoryMode)
    {
        case EFactoryMode::MinimalDeal:
            return GetMinimalDeal(currencyValue);
        case EFactoryMode::MinimalDealWithThreshold:
            return GetMinimalDealWithThreshold(currencyValue);
        case EFactoryMode::SelectiveDeal:
            return GetSelectiveDeal(currencyValue);
    }
    // Reached when the stored number matches no enumerator, which Deserialize lets through because
    // it casts without a range check.
    Framework::Log::Error(kLogClass, "Factory Mode doesn't exist: {0}", static_cast<int32_t>(_factoryMode));
    return {};
}

double NotEnoughCurrencyFactory::GetRoundedValue(double currencyValue) const
{
    if (!_useRound)
    {
        return currencyValue;
    }
    if (_roundValue <= 0)
    {
        // A zero step would divide by zero; the amount is offered as it is.
        Framework::Log::Error(kLogClass, "{0}: a round value of {1} rounds nothing", Key(), _roundValue);
        return currencyValue;
    }
    const auto step = static_cast<double>(_roundValue);
    // With a step of 100, 230 becomes ceil(2.3) * 100 = 300, and an exact 200 stays 200.
    return std::ceil(currencyValue / step) * step;
}

CurrencyDeal NotEnoughCurrencyFactory::GetMinimalDeal(double currencyValue) const
{
    return CurrencyDeal(GetRoundedValue(currencyValue), _iapProduct.Get());
}

CurrencyDeal NotEnoughCurrencyFactory::GetMinimalDealWithThreshold(double currencyValue) const
{
    const double rounded = GetRoundedValue(currencyValue);
    // The rounded amount is compared, not the raw one. With step 100 and threshold 500, 330
    // becomes 400 and gets the minimal deal, but 430 becomes 500 and goes to the list.
    if (rounded < static_cast<double>(_ammountThreshold))
    {
        return CurrencyDeal(rounded, _iapProduct.Get());
    }
    return GetSelectiveDeal(rounded);
}

CurrencyDeal NotEnoughCurrencyFactory::GetSelectiveDeal(double currencyValue) const
{
    // The first match wins and nothing is sorted here, so the list must run by increasing amount.
    // With deals of 500 and 1200, a shortfall of 600 gets 1200, and 1300 gets the empty deal.
    for (const CurrencyDeal& deal : _currencyDeals)
    {
        if (deal.CurrencyAmmount() >= currencyValue)
        {
            return deal;
        }
    }
    Framework::Log::Error(kLogClass, "Currency value is too high: {0}", currencyValue);
    return {};
}

void NotEnoughCurrencyFactory::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    // Starts from the present mode and goes through an int, since the field holds the enum's
    // number.
    int mode = static_cast<int>(_factoryMode);
    if (fields.Read("_factoryMode", mode))
    {
        _factoryMode = static_cast<EFactoryMode>(mode);
    }
    Platform::DataAsset* product = nullptr;
    if (fields.Has("_iapProduct") && fields.ReadAsset("_iapProduct", product))
    {
        _iapProduct = product;
    }
    fields.Read("_useRound", _useRound);
    fields.Read("_roundValue", _roundValue);
    fields.Read("_ammountThreshold", _ammountThreshold);
    const Platform::FieldReader deals = fields.Child("_currencyDeals");
    // Without an array the present deals stay; an array, even an empty one, replaces them all.
    if (!deals.IsValid() || !deals.IsArray())
    {
        return;
    }
    _currencyDeals.clear();
    for (size_t i = 0; i < deals.Size(); i++)
    {
        const Platform::FieldReader entry = deals.At(i);
        // An entry without an amount becomes a deal of 0, and one without a product has a null
        // product.
        double amount = 0.0;
        entry.Read("_currencyAmmount", amount);
        Platform::DataAsset* dealProduct = nullptr;
        if (entry.Has("_iapProduct"))
        {
            entry.ReadAsset("_iapProduct", dealProduct);
        }
        _currencyDeals.emplace_back(amount, dealProduct);
    }
}

} // namespace Game
