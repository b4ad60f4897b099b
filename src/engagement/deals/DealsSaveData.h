#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engagement::Deals {

class DealController;
class DealsModule;

/// The state of a deal, as run and as saved.
enum class EDealState : int32_t
{
    None = 0,
    Cooldown = 1,
    Active = 2,
    End = 3,
};

/// One saved deal.
struct DealData
{
    std::optional<std::string> key;
    int32_t state = 0;
    double currentTimerTimestamp = 0.0;
    int32_t timesPurchased = 0;

    DealData() = default;

    DealData(std::optional<std::string> dealKey, int32_t dealState, double timerTimestamp, int32_t purchases)
        : key(std::move(dealKey))
        , state(dealState)
        , currentTimerTimestamp(timerTimestamp)
        , timesPurchased(purchases)
    { }

    /// A record of a running deal: its key, state, current timer end (as a wall-clock timestamp;
    /// the process start when no timer runs) and purchases of this active period.
    explicit DealData(const DealController& deal) { Set(deal); }

    void Set(const DealController& deal);

    bool operator==(const DealData&) const = default;
};

/// The deals' save record ("Deals_2.gd"): the deals unlocked so far (none in a new game).
struct DealsSaveData
{
    std::optional<std::vector<DealData>> unlockedDeals;

    /// The first deal with that key; null when none (a deal without a key never matches).
    const DealData* GetDealByKey(std::string_view key) const;
    /// Counts one purchase in the saved active period of the deal of that key (the first
    /// element); false, counting nothing, when the deal is not saved as Active.
    bool CountPurchase(std::string_view key);
    /// Overwrites the first element of the deal's key from the deal; false when there is none.
    bool SetDealData(const DealController& deal);
    /// Merges the unlocked deals into the record: known elements are overwritten, new deals are
    /// appended, elements of deals not unlocked now are kept as they are.
    void Fill(DealsModule& module);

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
