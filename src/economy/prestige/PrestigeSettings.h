/*
 * Holds the configured values of prestige and lends them out: conversion and factor equations, the
 * reset policy with its price and actions, and the two currencies. Values arrive through
 * `Deserialize` or through the setters, and readers get them back through const getters.
 * Equations, price and actions are owned here, so the getters hand out borrowed pointers that end
 * with the settings or with a replacement. The currencies are held as references instead.
 */
#pragma once

#include "framework/blocks/IAction.h"
#include "framework/blocks/IEquation.h"
#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Object.h"

#include <memory>
#include <vector>

namespace Economy {
// Declared only, which is enough for pointers; code that uses a currency or a price must include
// its header.
class CurrencyController;
class CurrencyPrice;
} // namespace Economy

namespace Economy::Prestige {

/// Whether a prestige resets the player's progress.
enum class EResetOnPrestige : int
{
    // These numbers are what the "_resetProgressOnPrestige" field stores, so renumbering them
    // would change the meaning of existing assets.
    None = 0,
    Always = 1,
    PrestigeWithoutResetPurchaseable = 2,
};

/// The settings of prestige. Fields besides the persistence ones: "_minPrestigeFactorEquation",
/// "_useMaxPrestigeFactor", "_maxPrestigeFactorEquation", "_exchange2PrestigeCurrencyEquation",
/// "_prestige2ExchangeCurrencyEquation", "_prestigeCurrencyMultiplierFactorEquation" (equation
/// records), "_resetProgressOnPrestige" (0, 1 or 2), "_noResetProgressOnPrestigePrice" (a
/// currency price record), "_resetProgressActions" (action records, run in order),
/// "_firstPrestigeHasNoProgress", "_prestigeCurrency" and "_exchangeCurrency" (currency asset
/// names). Main thread only.
class PrestigeSettings final : public Framework::PersistenceSettings
{
public:
    PrestigeSettings();
    // Defined out of line because `unique_ptr<CurrencyPrice>` cannot destroy a type that is only
    // declared in this header.
    ~PrestigeSettings() override;

    // Borrowed, and null while no equation is held; don't keep the pointer across a call that
    // replaces the equations.
    const Framework::IEquation* MinPrestigeFactorEquation() const { return _minPrestigeFactorEquation.get(); }

    // The flag and the maximum equation are separate members, so true here does not prove that
    // `MaxPrestigeFactorEquation` is non-null.
    bool UseMaxPrestigeFactor() const { return _useMaxPrestigeFactor; }

    const Framework::IEquation* MaxPrestigeFactorEquation() const { return _maxPrestigeFactorEquation.get(); }

    const Framework::IEquation* Exchange2PrestigeCurrencyEquation() const
    {
        return _exchange2PrestigeCurrencyEquation.get();
    }

    const Framework::IEquation* Prestige2ExchangeCurrencyEquation() const
    {
        return _prestige2ExchangeCurrencyEquation.get();
    }

    const Framework::IEquation* PrestigeCurrencyMultiplierFactorEquation() const
    {
        return _prestigeCurrencyMultiplierFactorEquation.get();
    }

    EResetOnPrestige ResetProgressOnPrestige() const { return _resetProgressOnPrestige; }

    /// Null when the settings name no price.
    CurrencyPrice* NoResetProgressOnPrestigePrice() const { return _noResetProgressOnPrestigePrice.get(); }

    // This is the settings' own list, not a copy, so adding an action while iterating over it can
    // invalidate the iterators.
    const std::vector<std::unique_ptr<Framework::IAction>>& ResetProgressActions() const
    {
        return _resetProgressActions;
    }

    bool FirstPrestigeHasNoProgress() const { return _firstPrestigeHasNoProgress; }

    CurrencyController* PrestigeCurrency() const { return _prestigeCurrency.Get(); }

    CurrencyController* ExchangeCurrency() const { return _exchangeCurrency.Get(); }

    void Deserialize(const Platform::FieldReader& fields) override;

    /// For settings made in code (tests, tools).
    void SetEquations(
        std::unique_ptr<Framework::IEquation> exchange2Prestige,
        std::unique_ptr<Framework::IEquation> prestige2Exchange, std::unique_ptr<Framework::IEquation> multiplierFactor,
        std::unique_ptr<Framework::IEquation> minFactor);
    // The caller gives up the equation; pointers obtained earlier from `MaxPrestigeFactorEquation`
    // must not be used after it is replaced.
    void SetMaxPrestigeFactor(bool use, std::unique_ptr<Framework::IEquation> maxFactor);
    // Raw pointers, unlike the other setters that take objects: ownership of the currencies is not
    // handed over.
    void SetCurrencies(CurrencyController* prestigeCurrency, CurrencyController* exchangeCurrency);

    void SetFirstPrestigeHasNoProgress(bool value) { _firstPrestigeHasNoProgress = value; }

    void SetResetProgressOnPrestige(EResetOnPrestige mode) { _resetProgressOnPrestige = mode; }

    void SetNoResetProgressOnPrestigePrice(std::unique_ptr<CurrencyPrice> price);
    void AddResetProgressAction(std::unique_ptr<Framework::IAction> action);

private:
    std::unique_ptr<Framework::IEquation> _minPrestigeFactorEquation;
    bool _useMaxPrestigeFactor = false;
    std::unique_ptr<Framework::IEquation> _maxPrestigeFactorEquation;
    std::unique_ptr<Framework::IEquation> _exchange2PrestigeCurrencyEquation;
    std::unique_ptr<Framework::IEquation> _prestige2ExchangeCurrencyEquation;
    std::unique_ptr<Framework::IEquation> _prestigeCurrencyMultiplierFactorEquation;
    // The member starts at `Always`, not at the enum's zero value `None`, so the default policy is
    // a reset.
    EResetOnPrestige _resetProgressOnPrestige = EResetOnPrestige::Always;
    std::unique_ptr<CurrencyPrice> _noResetProgressOnPrestigePrice;
    // Elements held by `unique_ptr` make the settings non-copyable, so an action has a single
    // owner.
    std::vector<std::unique_ptr<Framework::IAction>> _resetProgressActions;
    bool _firstPrestigeHasNoProgress = false;
    Platform::Ref<CurrencyController> _prestigeCurrency;
    Platform::Ref<CurrencyController> _exchangeCurrency;
};

} // namespace Economy::Prestige
