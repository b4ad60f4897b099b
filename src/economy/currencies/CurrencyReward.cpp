/*
 * Turns a currency reward into a grant, and into a record and back. A record filled by `Read`
 * makes a reward through `Get`, and `GetConfig` rebuilds the record from the binding's keys. The
 * reward hands out controllers that work on it by reference; the multiplier lives in the
 * controller, so the reward's own amount stays as it was.
 */
#include "economy/currencies/CurrencyReward.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyRecords.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "framework/log/Log.h"
#include "platform/io/FieldWriter.h"

#include <cmath>

namespace Economy {

CurrencyReward::CurrencyReward()
    : _currency(CurrencyBinding::Of(nullptr))
{ }

CurrencyReward::CurrencyReward(const CurrencyRewardConfig& config)
    : _currency(CurrencyBinding::Resolve(config.economyModule, config.currency))
    , _currencyValue(config.currencyValue)
{ }

// An infinite or NaN amount becomes 0, so such a reward grants nothing.
CurrencyReward::CurrencyReward(CurrencyController* currency, double currencyValue)
    : _currency(CurrencyBinding::Of(currency))
    , _currencyValue(std::isfinite(currencyValue) ? currencyValue : 0.0)
{ }

std::unique_ptr<Framework::IRewardController> CurrencyReward::GetController()
{
    // The controller keeps a reference to this reward, which therefore has to outlive it.
    return std::make_unique<CurrencyRewardController>(*this);
}

std::unique_ptr<Framework::IRewardConfig> CurrencyReward::GetConfig() const
{
    auto config = std::make_unique<CurrencyRewardConfig>();
    config->economyModule = _currency->ModuleKey();
    config->currency = _currency->CurrencyKey();
    config->currencyValue = _currencyValue;
    return config;
}

CurrencyRewardController::CurrencyRewardController(CurrencyReward& reward)
    : _reward(reward)
{ }

double CurrencyRewardController::CurrencyValue() const
{
    return _reward.CurrencyValue() * static_cast<double>(_multiplier);
}

void CurrencyRewardController::Take()
{
    // Looked up at each take, because the currency of a reward built from a record may arrive
    // after the reward itself.
    CurrencyController* currency = Currency();
    if (currency == nullptr)
    {
        Framework::Log::Warn(
            "CurrencyRewardController",
            "A reward of {0} was not granted: its currency is not available",
            CurrencyValue());
        return;
    }
    const double amount = CurrencyValue();
    // With 50 and a multiplier of 2 this adds 100. Zero, negative and NaN amounts fail the test
    // and add nothing, though the save below is still requested.
    if (amount > 0.0)
    {
        currency->Add(amount);
    }
    currency->RequestSave(ESaveTiming::Debounced);
}

void CurrencyRewardController::Take(float multiplier)
{
    // The multiplier stays set: after `Take(2.0f)`, a plain `Take()` on this controller grants
    // double again.
    _multiplier = multiplier;
    Take();
}

bool CurrencyRewardConfig::Read(const Platform::FieldReader& data)
{
    RecordFields fields(data);
    fields("economyModule", economyModule);
    fields("currency", currency);
    fields.Amount("currencyValue", currencyValue);
    return fields.Ok();
}

void CurrencyRewardConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("economyModule", economyModule);
    data.Write("currency", currency);
    data.Write("currencyValue", currencyValue);
}

std::unique_ptr<Framework::IReward> CurrencyRewardConfig::Get() const
{
    return std::make_unique<CurrencyReward>(*this);
}

} // namespace Economy
