/*
 * Keeps the configured currencies as references and gives them out as plain pointers. Lists arrive
 * from the asset fields or from code, and both routes end in SetCurrencies, which keeps their
 * order. Lookups test each reference when called, so a currency that is gone is passed over.
 */
#include "economy/currencies/EconomySettings.h"

#include "economy/currencies/CurrencyController.h"
#include "platform/io/FieldReader.h"

namespace Economy {

std::vector<CurrencyController*> EconomySettings::Currencies() const
{
    std::vector<CurrencyController*> currencies;
    currencies.reserve(_currencies.size());
    // The result can be shorter than `_currencies`, so positions in the two lists need not match.
    for (const auto& currency : _currencies)
    {
        if (CurrencyController* live = currency.Get())
        {
            currencies.push_back(live);
        }
    }
    return currencies;
}

CurrencyController* EconomySettings::GetCurrency(std::string_view key) const
{
    for (const auto& currency : _currencies)
    {
        CurrencyController* live = currency.Get();
        if (live != nullptr && live->Key() == key)
        {
            return live;
        }
    }
    return nullptr;
}

void EconomySettings::Deserialize(const Platform::FieldReader& fields)
{
    // A missing or unreadable list leaves the present currencies as they are.
    Framework::PersistenceSettings::Deserialize(fields);
    std::vector<CurrencyController*> currencies;
    if (fields.ReadAssetList("_currencies", currencies))
    {
        SetCurrencies(currencies);
    }
}

// Replaces the whole list; nulls are dropped, duplicates stay.
void EconomySettings::SetCurrencies(const std::vector<CurrencyController*>& currencies)
{
    _currencies.clear();
    for (CurrencyController* currency : currencies)
    {
        if (currency != nullptr)
        {
            _currencies.emplace_back(currency);
        }
    }
}

} // namespace Economy
