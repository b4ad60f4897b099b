#pragma once

#include "framework/persistence/MsgPack.h"

namespace Economy::Prestige {

class PrestigeModule;

/// The prestige save record ("Prestige_2.gd"): prestiges made (-1 in a new record: no prestige
/// yet in a game whose first prestige brings no progress), the prestige currency the last
/// prestige gave, and the exchange currency spent since it.
class PrestigeSaveData
{
public:
    int32_t _prestigeCount = -1;
    double _lastPrestigeCurrency = 0.0;
    double _currentExchangeCurrency = 0.0;

    int32_t PrestigeCount() const { return _prestigeCount; }
    double LastPrestigeCurrency() const { return _lastPrestigeCurrency; }
    double CurrentExchangeCurrency() const { return _currentExchangeCurrency; }

    /// Copies the controller's count, last prestige currency and exchange currency spent.
    void Fill(PrestigeModule& module);

    bool operator==(const PrestigeSaveData&) const = default;
};

} // namespace Economy::Prestige

namespace Framework {

/// The prestige record: nil for a null record, else [count (shortest integer), exchange spent
/// (float64), last prestige currency (float64)] (an order that differs from the fields'). Reading
/// takes the elements by position: a missing element leaves 0 (so an empty array gives count 0),
/// further elements are skipped, nil reads as a new record.
template <>
struct MsgPackFormatter<Economy::Prestige::PrestigeSaveData>
{
    static void Write(MsgPackWriter& writer, const Economy::Prestige::PrestigeSaveData& value);
    static bool Read(MsgPackReader& reader, Economy::Prestige::PrestigeSaveData& value);
};

} // namespace Framework

namespace Economy::Prestige {
using PrestigeSaveDataFormatter = Framework::MsgPackFormatter<PrestigeSaveData>;
}
