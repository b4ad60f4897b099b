/*
 * Loads and holds the configuration of the prestige feature: conversion and factor equations,
 * reset behaviour, the price for keeping progress, and the two currencies. Deserialize fills it
 * from a record, and the setters fill the same fields from code. Equations, price and actions are
 * owned here, while the currencies are references to assets. A bad reset mode, price type or
 * action is reported and replaced or left out, and loading goes on.
 */
#include "economy/prestige/PrestigeSettings.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyPrice.h"
#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

namespace Economy::Prestige {

namespace {
constexpr std::string_view kLogClass = "PrestigeSettings";
}

PrestigeSettings::PrestigeSettings() = default;
PrestigeSettings::~PrestigeSettings() = default;

void PrestigeSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    _minPrestigeFactorEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_minPrestigeFactorEquation"));
    fields.Read("_useMaxPrestigeFactor", _useMaxPrestigeFactor);
    _maxPrestigeFactorEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_maxPrestigeFactorEquation"));
    _exchange2PrestigeCurrencyEquation =
        Framework::ConfigRecords::ReadEquation(fields.Child("_exchange2PrestigeCurrencyEquation"));
    _prestige2ExchangeCurrencyEquation =
        Framework::ConfigRecords::ReadEquation(fields.Child("_prestige2ExchangeCurrencyEquation"));
    _prestigeCurrencyMultiplierFactorEquation =
        Framework::ConfigRecords::ReadEquation(fields.Child("_prestigeCurrencyMultiplierFactorEquation"));

    // Starts from the present mode, which stays in force when the field cannot be read.
    int mode = static_cast<int>(_resetProgressOnPrestige);
    if (fields.Read("_resetProgressOnPrestige", mode))
    {
        // Checked before the cast, because a cast from int would accept a number that names no
        // mode: 3 is reported and becomes Always.
        if (mode < 0 || mode > 2)
        {
            fields.Child("_resetProgressOnPrestige").Error("the reset mode should be 0, 1 or 2; 1 (always) is used");
            mode = static_cast<int>(EResetOnPrestige::Always);
        }
        _resetProgressOnPrestige = static_cast<EResetOnPrestige>(mode);
    }

    // Cleared first, so a missing or unsuitable price leaves none rather than one from an earlier
    // read.
    _noResetProgressOnPrestigePrice.reset();
    if (auto price = Framework::ConfigRecords::ReadPrice(fields.Child("_noResetProgressOnPrestigePrice")))
    {
        if (auto* currencyPrice = dynamic_cast<CurrencyPrice*>(price.get()))
        {
            // Ownership moves only after the cast has succeeded; without the release two pointers
            // would delete the same price. A price of another type stays in the local pointer and
            // is deleted with it.
            price.release();
            _noResetProgressOnPrestigePrice.reset(currencyPrice);
        }
        else
        {
            fields.Child("_noResetProgressOnPrestigePrice")
                .Error("the price of a prestige without reset should be a currency price");
        }
    }

    // Emptied so that reading the settings again does not add the actions a second time.
    _resetProgressActions.clear();
    for (const Platform::FieldReader& item : fields.Items("_resetProgressActions"))
    {
        // An unreadable action is skipped, and the ones after it move up and keep their order.
        if (auto action = Framework::ConfigRecords::ReadAction(item))
        {
            _resetProgressActions.push_back(std::move(action));
        }
        else
        {
            Framework::Log::Error(kLogClass, "{0}: a reset action cannot be read and is left out", Key());
        }
    }

    fields.Read("_firstPrestigeHasNoProgress", _firstPrestigeHasNoProgress);
    CurrencyController* currency = nullptr;
    if (fields.ReadAsset("_prestigeCurrency", currency))
    {
        _prestigeCurrency = currency;
    }
    // Set back to null so that the prestige currency cannot carry over into the second read.
    currency = nullptr;
    if (fields.ReadAsset("_exchangeCurrency", currency))
    {
        _exchangeCurrency = currency;
    }
}

// Takes ownership of all four and replaces what was there; a null argument removes that equation.
// The maximum factor has its own setter.
void PrestigeSettings::SetEquations(
    std::unique_ptr<Framework::IEquation> exchange2Prestige, std::unique_ptr<Framework::IEquation> prestige2Exchange,
    std::unique_ptr<Framework::IEquation> multiplierFactor, std::unique_ptr<Framework::IEquation> minFactor)
{
    _exchange2PrestigeCurrencyEquation = std::move(exchange2Prestige);
    _prestige2ExchangeCurrencyEquation = std::move(prestige2Exchange);
    _prestigeCurrencyMultiplierFactorEquation = std::move(multiplierFactor);
    _minPrestigeFactorEquation = std::move(minFactor);
}

void PrestigeSettings::SetMaxPrestigeFactor(bool use, std::unique_ptr<Framework::IEquation> maxFactor)
{
    _useMaxPrestigeFactor = use;
    _maxPrestigeFactorEquation = std::move(maxFactor);
}

void PrestigeSettings::SetCurrencies(CurrencyController* prestigeCurrency, CurrencyController* exchangeCurrency)
{
    _prestigeCurrency = prestigeCurrency;
    _exchangeCurrency = exchangeCurrency;
}

void PrestigeSettings::SetNoResetProgressOnPrestigePrice(std::unique_ptr<CurrencyPrice> price)
{
    _noResetProgressOnPrestigePrice = std::move(price);
}

// A null action is ignored, so the list holds no null entries from here or from Deserialize.
void PrestigeSettings::AddResetProgressAction(std::unique_ptr<Framework::IAction> action)
{
    if (action)
    {
        _resetProgressActions.push_back(std::move(action));
    }
}

} // namespace Economy::Prestige
