#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engagement::Deals {

/// States of a deal as saved.
enum class EDealState : int32_t
{
    Locked = 0,
    Unlocked = 1,
    Active = 2,
};

/// One saved deal.
struct DealData
{
    std::optional<std::string> key;
    int32_t state = 0;
    double currentTimerTimestamp = 0.0;
    int32_t timesPurchased = 0;

    bool operator==(const DealData&) const = default;
};

/// The deals' save record ("Deals_2.gd"): the deals unlocked so far (none in a new game).
struct DealsSaveData
{
    std::optional<std::vector<DealData>> unlockedDeals;

    /// The first deal with that key; null when none (a deal without a key never matches).
    const DealData* GetDealByKey(std::string_view key) const;

    bool operator==(const DealsSaveData&) const = default;
};

} // namespace Engagement::Deals

namespace Framework {

/// [key (str or nil), state (int32), current timer timestamp (float64), times purchased (int32)].
template <>
struct MsgPackFormatter<Engagement::Deals::DealData>
{
    static void Write(MsgPackWriter& writer, const Engagement::Deals::DealData& value);
    static bool Read(MsgPackReader& reader, Engagement::Deals::DealData& value);
};

/// [unlocked deals (nil or an array of deals)]; longer arrays read by their first element.
template <>
struct MsgPackFormatter<Engagement::Deals::DealsSaveData>
{
    static void Write(MsgPackWriter& writer, const Engagement::Deals::DealsSaveData& value);
    static bool Read(MsgPackReader& reader, Engagement::Deals::DealsSaveData& value);
};

} // namespace Framework
