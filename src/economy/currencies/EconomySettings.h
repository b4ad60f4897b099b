#pragma once

#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Object.h"

#include <string_view>
#include <vector>

namespace Economy {

class CurrencyController;

/// The economy's settings: the game's currencies, in the order of set-up, initialisation, saving
/// and of new save entries. Field: "_currencies" (asset names), then the persistence fields.
class EconomySettings : public Framework::PersistenceSettings
{
public:
    /// The live currencies, in settings order.
    std::vector<CurrencyController*> Currencies() const;
    /// The first currency whose key equals `key` (exact match); null when none.
    CurrencyController* GetCurrency(std::string_view key) const;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// For settings made in code (tests).
    void SetCurrencies(const std::vector<CurrencyController*>& currencies);

private:
    std::vector<Platform::Ref<CurrencyController>> _currencies;
};

} // namespace Economy
