#pragma once

#include "economy/currencies/CurrencyBinding.h"
#include "framework/blocks/IReward.h"

#include <memory>
#include <string>
#include <string_view>

namespace Economy {

class CurrencyController;
class CurrencyRewardConfig;

/// A reward that adds an amount to a currency.
class CurrencyReward final : public Framework::IReward
{
public:
    CurrencyReward();
    /// The reward of a record; its currency arrives once the economy module is loaded.
    explicit CurrencyReward(const CurrencyRewardConfig& config);
    CurrencyReward(CurrencyController* currency, double currencyValue);

    CurrencyController* Currency() const { return _currency->Currency(); }

    double CurrencyValue() const { return _currencyValue; }

    std::unique_ptr<Framework::IRewardController> GetController() override;
    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override;

private:
    std::shared_ptr<CurrencyBinding> _currency;
    double _currencyValue = 0.0;
};

/// Grants a currency reward, times a multiplier (1 unless a take sets it).
class CurrencyRewardController final : public Framework::IRewardController
{
public:
    explicit CurrencyRewardController(CurrencyReward& reward);

    CurrencyReward& Reward() const { return _reward; }

    CurrencyController* Currency() const { return _reward.Currency(); }

    /// The amount the next take grants: the reward's amount times the multiplier.
    double CurrencyValue() const;

    bool CanBeMultiplied() const override { return true; }

    /// Adds the amount to the currency and asks the economy for a debounced save.
    void Take() override;
    /// Keeps the multiplier, then takes.
    void Take(float multiplier) override;

private:
    CurrencyReward& _reward;
    float _multiplier = 1.0f;
};

/// The record of a currency reward: "economyModule", "currency", "currencyValue".
class CurrencyRewardConfig final : public Framework::IRewardConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.Economy.CurrencyRewardConfig";

    std::string economyModule;
    std::string currency;
    double currencyValue = 0.0;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IReward> Get() const override;
};

} // namespace Economy
