#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>

namespace Engagement::RateUs {

class RateUsModule;

/// The rate-us prompt's record: the player's answer so far, the sessions since the prompt was
/// last shown, and how often it was shown.
struct RateUsSaveData
{
    int32_t rateState = 0;
    int32_t sessionsWithoutPopUp = 0;
    int32_t timesDisplayed = 0;

    void Fill(RateUsModule& module);

    bool operator==(const RateUsSaveData&) const = default;
};

} // namespace Engagement::RateUs

namespace Framework {

/// [state int32, sessions int32, displays int32]; nil reads as a new record, missing elements read
/// 0, further ones are skipped.
template <>
struct MsgPackFormatter<Engagement::RateUs::RateUsSaveData>
{
    static void Write(MsgPackWriter& writer, const Engagement::RateUs::RateUsSaveData& value);
    static bool Read(MsgPackReader& reader, Engagement::RateUs::RateUsSaveData& value);
};

} // namespace Framework

namespace Engagement::RateUs {
using RateUsSaveDataFormatter = Framework::MsgPackFormatter<RateUsSaveData>;
}
