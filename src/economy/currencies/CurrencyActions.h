#pragma once

#include "economy/currencies/CurrencyBinding.h"
#include "framework/blocks/IAction.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Economy {

class CurrencyController;
class SetCurrencyValueActionConfig;

/// Sets a currency to a value, published at once (silently or with its change event), and
/// optionally saves the economy.
class SetCurrencyValueAction final : public Framework::IAction
{
public:
    explicit SetCurrencyValueAction(const SetCurrencyValueActionConfig& config);
    SetCurrencyValueAction(
        CurrencyController* currency, double currencyValue, bool silent = false, bool save = false,
        bool saveAsync = false);

    CurrencyController* Currency() const { return _currency->Currency(); }

    double CurrencyValue() const { return _currencyValue; }

    bool Silent() const { return _silent; }

    bool Save() const { return _save; }

    bool SaveAsync() const { return _saveAsync; }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    std::shared_ptr<CurrencyBinding> _currency;
    double _currencyValue = 0.0;
    bool _silent = false;
    bool _save = false;
    bool _saveAsync = false;
};

/// Runs a set-value action; its arguments are not used.
class SetCurrencyValueActionController final : public Framework::IActionController
{
public:
    explicit SetCurrencyValueActionController(SetCurrencyValueAction& action)
        : _action(action)
    { }

    /// False, changing nothing, while the currency or its economy module is not initialised.
    bool Execute(std::span<const double> args) override;

private:
    SetCurrencyValueAction& _action;
};

/// The record of a set-value action: "economyModule", "currency", "currencyValue", "silent",
/// "save", "saveAsync".
class SetCurrencyValueActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.Economy.SetCurrencyValueActionConfig";

    std::string economyModule;
    std::string currency;
    double currencyValue = 0.0;
    bool silent = false;
    bool save = false;
    bool saveAsync = false;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

} // namespace Economy
