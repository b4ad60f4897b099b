/*
 * Loads the persistence fields and the reward currency of the expansions from an asset, or takes
 * the currency directly from code.
 */
#include "economy/expansions/GeneratorsExpansionsSettings.h"

#include "economy/currencies/CurrencyController.h"
#include "platform/io/FieldReader.h"

namespace Economy::Expansions {

void GeneratorsExpansionsSettings::SetRewardCurrency(CurrencyController* currency)
{
    _rewardCurrency = currency;
}

void GeneratorsExpansionsSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    CurrencyController* currency = nullptr;
    // If the field cannot be read, the currency set before stays.
    if (fields.ReadAsset("_rewardCurrency", currency))
    {
        _rewardCurrency = currency;
    }
}

} // namespace Economy::Expansions
