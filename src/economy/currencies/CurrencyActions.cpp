/*
 * Sets a currency to a fixed value when executed, and converts that action to and from its record.
 * An action made from a record resolves its currency by key, which may finish later, while one
 * made in code is bound to a currency at hand. The controller looks the currency up at each
 * Execute, then sets the value, publishes it and, if asked, requests a save, in that order.
 */
#include "economy/currencies/CurrencyActions.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyRecords.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "platform/io/FieldWriter.h"

#include <cmath>

namespace Economy {

// Resolve may still be loading the economy module when this returns; until the currency is there,
// Execute returns false.
SetCurrencyValueAction::SetCurrencyValueAction(const SetCurrencyValueActionConfig& config)
    : _currency(CurrencyBinding::Resolve(config.economyModule, config.currency))
    , _currencyValue(config.currencyValue)
    , _silent(config.silent)
    , _save(config.save)
    , _saveAsync(config.saveAsync)
{ }

// This path does not pass through the record's Read, so a NaN or infinite value is replaced by 0
// here.
SetCurrencyValueAction::SetCurrencyValueAction(
    CurrencyController* currency, double currencyValue, bool silent, bool save, bool saveAsync)
    : _currency(CurrencyBinding::Of(currency))
    , _currencyValue(std::isfinite(currencyValue) ? currencyValue : 0.0)
    , _silent(silent)
    , _save(save)
    , _saveAsync(saveAsync)
{ }

std::unique_ptr<Framework::IActionController> SetCurrencyValueAction::GetController()
{
    return std::make_unique<SetCurrencyValueActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> SetCurrencyValueAction::GetConfig() const
{
    auto config = std::make_unique<SetCurrencyValueActionConfig>();
    // Both keys are asked of the binding, so a record can be written even while the currency is
    // absent.
    config->economyModule = _currency->ModuleKey();
    config->currency = _currency->CurrencyKey();
    config->currencyValue = _currencyValue;
    config->silent = _silent;
    config->save = _save;
    config->saveAsync = _saveAsync;
    return config;
}

bool SetCurrencyValueActionController::Execute(std::span<const double> /*args*/)
{
    CurrencyController* currency = _action.Currency();
    // A currency that belongs to no module gives null here and is refused like a missing currency.
    EconomyModule* economy = currency != nullptr ? currency->Context() : nullptr;
    if (economy == nullptr || !economy->IsInitialized())
    {
        return false;
    }
    // The value is set before it is published, and the save is requested last so that it follows
    // the change.
    currency->Set(_action.CurrencyValue());
    if (_action.Silent())
    {
        currency->SyncSilent();
    }
    else
    {
        currency->Sync();
    }
    if (_action.Save())
    {
        // The async flag matters only inside this branch: with save false and saveAsync true,
        // nothing is saved.
        currency->RequestSave(_action.SaveAsync() ? ESaveTiming::Async : ESaveTiming::Now);
    }
    return true;
}

bool SetCurrencyValueActionConfig::Read(const Platform::FieldReader& data)
{
    RecordFields fields(data);
    fields("economyModule", economyModule);
    fields("currency", currency);
    fields.Amount("currencyValue", currencyValue);
    fields("silent", silent);
    fields("save", save);
    fields("saveAsync", saveAsync);
    // The result is asked for after all six fields have been read, so a bad field does not keep
    // the later ones from being read.
    return fields.Ok();
}

void SetCurrencyValueActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("economyModule", economyModule);
    data.Write("currency", currency);
    data.Write("currencyValue", currencyValue);
    data.Write("silent", silent);
    data.Write("save", save);
    data.Write("saveAsync", saveAsync);
}

std::unique_ptr<Framework::IAction> SetCurrencyValueActionConfig::Get() const
{
    return std::make_unique<SetCurrencyValueAction>(*this);
}

} // namespace Economy
