/*
 * Holds the saved currency amounts, merges live values into them and converts them to and from
 * MessagePack. For a save, `Fill` updates or appends entries and tidies the list, and the
 * formatters write it. For a load, the formatters rebuild the list and `GetCurrencyDataByKey`
 * finds a currency's entry. Lookups and updates both use the first entry with a key, which is why
 * `Fill` may drop later ones.
 */
#include "economy/currencies/EconomySaveData.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomySettings.h"
#include "framework/log/Log.h"

#include <cmath>
#include <set>
#include <string>

namespace Economy {

// Copies `Value()`, so working amounts have to be published before the record is filled.
CurrencyData::CurrencyData(const CurrencyController& currency)
    : _key(currency.Key())
    , _ammount(currency.Value())
{ }

void EconomySaveData::Fill(EconomyModule& context)
{
    const EconomySettings* settings = context.Settings();
    if (settings == nullptr)
    {
        return;
    }
    const std::vector<CurrencyController*> currencies = settings->Currencies();
    // With no list there is nothing to merge or tidy, so one is built directly from the settings,
    // in their order.
    if (!_currencies)
    {
        CurrencyList list;
        list.reserve(currencies.size());
        for (const CurrencyController* currency : currencies)
        {
            list.emplace_back(CurrencyData(*currency));
        }
        _currencies = std::move(list);
        return;
    }
    // New currencies are gathered apart and join the list after the clean-up, behind the entries
    // already saved.
    CurrencyList added;
    for (const CurrencyController* currency : currencies)
    {
        if (!SetCurrencyData(*currency))
        {
            added.emplace_back(CurrencyData(*currency));
        }
    }
    // Entries the game does not list are kept for a newer game, but a repeated key (only its
    // first entry is ever read) is dropped, and no amount that is not a number is written.
    std::set<std::string, std::less<>> seen;
    CurrencyList kept;
    kept.reserve(_currencies->size() + added.size());
    for (auto& entry : *_currencies)
    {
        // With gold at 7, a saved list of gold 5, gem 2, gold 9 first becomes gold 7, gem 2, gold
        // 9; the second gold then fails to insert and is dropped, leaving gold 7, gem 2. Null
        // entries and entries without a key skip the test, so several of them can stay.
        if (entry && entry->Key() && !seen.insert(*entry->Key()).second)
        {
            Framework::Log::Warn(
                "EconomySaveData",
                "The saved currency '{0}' is listed twice; its later entry is dropped",
                *entry->Key());
            continue;
        }
        if (entry && !std::isfinite(entry->Ammount()))
        {
            Framework::Log::Warn(
                "EconomySaveData",
                "The saved currency '{0}' holds {1}; it is written as 0",
                entry->Key().value_or(""),
                entry->Ammount());
            entry->SetAmmount(0.0);
        }
        kept.push_back(std::move(entry));
    }
    kept.insert(kept.end(), added.begin(), added.end());
    _currencies = std::move(kept);
}

const CurrencyData* EconomySaveData::GetCurrencyDataByKey(std::string_view key) const
{
    if (!_currencies)
    {
        return nullptr;
    }
    for (const auto& entry : *_currencies)
    {
        if (entry && entry->Key() && *entry->Key() == key)
        {
            // Points into the list, so it is valid only until the list is next filled or replaced.
            return &*entry;
        }
    }
    return nullptr;
}

bool EconomySaveData::SetCurrencyData(const CurrencyController& currency)
{
    if (!_currencies)
    {
        return false;
    }
    for (auto& entry : *_currencies)
    {
        if (entry && entry->Key() && *entry->Key() == currency.Key())
        {
            entry->SetAmmount(currency.Value());
            return true;
        }
    }
    return false;
}

} // namespace Economy

namespace Framework {

void MsgPackFormatter<Economy::CurrencyData>::Write(MsgPackWriter& writer, const Economy::CurrencyData& value)
{
    writer.ArrayHeader(2);
    writer.String(value.Key());
    writer.Double(value.Ammount());
}

bool MsgPackFormatter<Economy::CurrencyData>::Read(MsgPackReader& reader, Economy::CurrencyData& value)
{
    // Reset first, so that a failed read leaves a default entry and not the previous contents.
    value = Economy::CurrencyData{};
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    std::optional<std::string> key;
    double ammount = 0.0;
    size_t read = 0;
    if (count > 0)
    {
        if (!reader.Read(key))
        {
            return false;
        }
        read++;
    }
    // An array of one element gives a key with amount 0.0. With three elements two are read here,
    // and `EndRecord` gets both counts to account for the rest.
    if (count > 1)
    {
        if (!reader.Read(ammount))
        {
            return false;
        }
        read++;
    }
    value = Economy::CurrencyData(std::move(key), ammount);
    return EndRecord(reader, count, read);
}

void MsgPackFormatter<Economy::EconomySaveData>::Write(MsgPackWriter& writer, const Economy::EconomySaveData& value)
{
    writer.ArrayHeader(1);
    // A missing list is written as nil inside the one-element array, which keeps it distinct from
    // an empty list.
    MsgPackFormatter<std::optional<Economy::EconomySaveData::CurrencyList>>::Write(writer, value.Currencies());
}

bool MsgPackFormatter<Economy::EconomySaveData>::Read(MsgPackReader& reader, Economy::EconomySaveData& value)
{
    value = Economy::EconomySaveData{};
    // A nil record is consumed and accepted as a record without a list, the same state as in a new
    // game.
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    size_t read = 0;
    if (count > 0)
    {
        std::optional<Economy::EconomySaveData::CurrencyList> currencies;
        if (!MsgPackFormatter<std::optional<Economy::EconomySaveData::CurrencyList>>::Read(reader, currencies))
        {
            return false;
        }
        value.SetCurrencies(std::move(currencies));
        read++;
    }
    return EndRecord(reader, count, read);
}

} // namespace Framework
