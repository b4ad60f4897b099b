#pragma once

#include "framework/persistence/MsgPack.h"

#include <optional>
#include <string>
#include <vector>

namespace Economy {

class CurrencyController;
class EconomyModule;

/// One saved currency amount.
class CurrencyData
{
public:
    CurrencyData() = default;
    /// The currency's key and visible value.
    explicit CurrencyData(const CurrencyController& currency);

    CurrencyData(std::optional<std::string> key, double ammount)
        : _key(std::move(key))
        , _ammount(ammount)
    { }

    /// Absent in an entry written without a key.
    const std::optional<std::string>& Key() const { return _key; }

    double Ammount() const { return _ammount; }

    void SetAmmount(double ammount) { _ammount = ammount; }

    bool operator==(const CurrencyData&) const = default;

private:
    std::optional<std::string> _key;
    double _ammount = 0.0;
};

/// The economy's save record: one entry per currency. A new game's record has no list at all.
/// Entries of currencies the game no longer lists are kept and written back (an amount that is
/// not a number as 0); of entries with the same key only the first is kept.
class EconomySaveData
{
public:
    /// Null entries (nil in the file) are kept in place.
    using CurrencyList = std::vector<std::optional<CurrencyData>>;

    const std::optional<CurrencyList>& Currencies() const { return _currencies; }

    void SetCurrencies(std::optional<CurrencyList> currencies) { _currencies = std::move(currencies); }

    /// Takes the visible values of the module's currencies: updates the entry of each known key
    /// and appends entries for new currencies, in settings order.
    void Fill(EconomyModule& context);
    /// The first entry with that key; null when none.
    const CurrencyData* GetCurrencyDataByKey(std::string_view key) const;
    /// Sets the amount of the first entry with the currency's key; false when there is none.
    bool SetCurrencyData(const CurrencyController& currency);

    bool operator==(const EconomySaveData&) const = default;

private:
    std::optional<CurrencyList> _currencies;
};

} // namespace Economy

namespace Framework {

/// A saved currency: [key (str, or nil when absent), amount (float64)]. A longer array from a
/// newer game is read by its first two elements; a shorter one leaves the defaults.
template <>
struct MsgPackFormatter<Economy::CurrencyData>
{
    static void Write(MsgPackWriter& writer, const Economy::CurrencyData& value);
    static bool Read(MsgPackReader& reader, Economy::CurrencyData& value);
};

/// The economy record: nil for a null record, else [currencies (nil, or an array of entries, each
/// nil or a saved currency)].
template <>
struct MsgPackFormatter<Economy::EconomySaveData>
{
    static void Write(MsgPackWriter& writer, const Economy::EconomySaveData& value);
    static bool Read(MsgPackReader& reader, Economy::EconomySaveData& value);
};

} // namespace Framework
