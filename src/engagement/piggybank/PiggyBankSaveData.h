#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>

namespace Engagement::PiggyBank {

class PiggyBankModule;

/// The piggy bank's save record: its content and its level index (0 for the first level).
struct PiggyBankSaveData
{
    double currencyValue = 0.0;
    int32_t currentLevelIndex = 0;

    void Fill(PiggyBankModule& module);

    bool operator==(const PiggyBankSaveData&) const = default;
};

} // namespace Engagement::PiggyBank

namespace Framework {

/// [content float64, level index int32]. Nil reads as a new record; missing elements read as 0,
/// further ones are skipped.
template <>
struct MsgPackFormatter<Engagement::PiggyBank::PiggyBankSaveData>
{
    static void Write(MsgPackWriter& writer, const Engagement::PiggyBank::PiggyBankSaveData& value);
    static bool Read(MsgPackReader& reader, Engagement::PiggyBank::PiggyBankSaveData& value);
};

} // namespace Framework
