/*
 * Charges an amount in one currency, reduced by a multiplier that grows through
 * ImprovePriceMultiplier. CanPay and Pay both work from Ammount and test the currency's working
 * balance, and Pay then subtracts and raises its event. CurrencyPriceConfig carries the base
 * amount and the two keys between stored fields and a live price.
 */
#include "economy/currencies/CurrencyPrice.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyRecords.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <algorithm>
#include <cmath>

namespace Economy {

CurrencyPrice::CurrencyPrice(const CurrencyPriceConfig& config)
    : _currency(CurrencyBinding::Resolve(
        config.economyModule.empty() ? std::string(CurrencyBinding::kDefaultModuleKey) : config.economyModule,
        config.currency))
    , _baseAmmount(config.baseAmount)
{ }

CurrencyPrice::CurrencyPrice(CurrencyController* currency, float baseAmount)
    : _currency(CurrencyBinding::Of(currency))
    , _baseAmmount(std::isfinite(baseAmount) ? baseAmount : 0.0f)
{ }

float CurrencyPrice::Ammount() const
{
    // A base of 200 with a multiplier of 0.25 costs 150.
    return _baseAmmount * (1.0f - _substractMultiplier);
}

bool CurrencyPrice::CanPay() const
{
    const float amount = Ammount();
    // A free price is payable even while its currency is unavailable, because the currency is not
    // looked up.
    if (amount <= 0.0f)
    {
        return true;
    }
    const CurrencyController* currency = Currency();
    return currency != nullptr && currency->CanAfford(amount);
}

bool CurrencyPrice::Pay()
{
    const float amount = Ammount();
    if (amount > 0.0f)
    {
        CurrencyController* currency = Currency();
        if (currency == nullptr)
        {
            Framework::Log::Warn(
                "CurrencyPrice",
                "Refused a payment of {0} in {1}: the currency is not available",
                amount,
                _currency->CurrencyKey());
            return false;
        }
        // Tests the working balance, so earlier payments in the same frame count: with 100 held, a
        // first price of 60 leaves 40 and a second is refused.
        if (!currency->CanAfford(amount))
        {
            Framework::Log::Warn(
                "CurrencyPrice",
                "Refused a payment of {0} {1}: only {2} left",
                amount,
                currency->Key(),
                currency->FrameCurrencyValue());
            return false;
        }
        currency->Substract(amount);
    }
    // Raised for free prices too, but not after a refusal. The published value may still be the
    // old one here, since Substract changes only the working amount.
    _onPay.Raise(*this);
    return true;
}

void CurrencyPrice::ImprovePriceMultiplier(float substractMultiplier)
{
    if (!std::isfinite(substractMultiplier))
    {
        return;
    }
    // Reductions add up rather than compound: 0.5 followed by 0.25 gives 0.75. The cap at 1 keeps
    // a positive base from turning into a negative price.
    _substractMultiplier = std::min(_substractMultiplier + substractMultiplier, 1.0f);
}

std::unique_ptr<Framework::IPriceConfig> CurrencyPrice::GetConfig() const
{
    auto config = std::make_unique<CurrencyPriceConfig>();
    // The base amount is stored without the multiplier, so reductions gained so far are not part
    // of the record.
    config->baseAmount = _baseAmmount;
    config->economyModule = _currency->ModuleKey();
    config->currency = _currency->CurrencyKey();
    return config;
}

bool CurrencyPriceConfig::Read(const Platform::FieldReader& data)
{
    RecordFields fields(data);
    fields.Amount("baseAmount", baseAmount);
    fields("economyModule", economyModule);
    fields("currency", currency);
    return fields.Ok();
}

void CurrencyPriceConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("baseAmount", baseAmount);
    data.Write("economyModule", economyModule);
    data.Write("currency", currency);
}

std::unique_ptr<Framework::IPrice> CurrencyPriceConfig::Get() const
{
    return std::make_unique<CurrencyPrice>(*this);
}

} // namespace Economy
