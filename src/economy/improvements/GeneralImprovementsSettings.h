#pragma once

#include "framework/blocks/IEquation.h"
#include "framework/persistence/PersistenceSettings.h"

#include <memory>
#include <string>

namespace Economy {
class CurrencyController;
}

namespace Economy::Improvements {

/// The settings of the general improvements: the factor of an improvement by its level, its price
/// by its global index, the length of the purchasable window and the currency that pays. Fields
/// besides the persistence ones: "_powerMultiplierEquation", "_purchaseCostEquation" (equation
/// records), "_improvementsListSize" (1 to `kMaxImprovementsListSize`; anything else keeps the
/// default with a warning), "_purchaseCurrency" (a currency asset name). Main thread only.
class GeneralImprovementsSettings final : public Framework::PersistenceSettings
{
public:
    static constexpr int kDefaultImprovementsListSize = 11;
    /// A window longer than this is a data error: the screens show a handful of entries.
    static constexpr int kMaxImprovementsListSize = 1000;

    GeneralImprovementsSettings();
    ~GeneralImprovementsSettings() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// Factor of an improvement; one variable, its level. Null when the asset has none (factor 1).
    const Framework::IEquation* PowerMultiplierEquation() const { return _powerMultiplierEquation.get(); }

    /// Price of an improvement; one variable, its global index. Null when the asset has none
    /// (nothing can be bought).
    const Framework::IEquation* PurchaseCostEquation() const { return _purchaseCostEquation.get(); }

    int ImprovementsListSize() const { return _improvementsListSize; }

    CurrencyController* PurchaseCurrency() const { return _purchaseCurrency; }

    /// Price of one improvement as a display text with magnitude suffixes (balancing read-out).
    std::string DebugCalcPurchaseCost(int globalIndex) const;
    /// Sum of the prices of improvements 0 to `globalIndex` inclusive, as a display text.
    std::string DebugCalcTotalPurchaseCost(int globalIndex) const;

    /// For code-built settings (tests, tools).
    void SetEquations(
        std::unique_ptr<Framework::IEquation> powerMultiplier, std::unique_ptr<Framework::IEquation> purchaseCost);
    /// Clamped to 1 .. `kMaxImprovementsListSize`.
    void SetImprovementsListSize(int size);

    void SetPurchaseCurrency(CurrencyController* currency) { _purchaseCurrency = currency; }

private:
    std::unique_ptr<Framework::IEquation> _powerMultiplierEquation;
    std::unique_ptr<Framework::IEquation> _purchaseCostEquation;
    int _improvementsListSize = kDefaultImprovementsListSize;
    CurrencyController* _purchaseCurrency = nullptr;
};

} // namespace Economy::Improvements
