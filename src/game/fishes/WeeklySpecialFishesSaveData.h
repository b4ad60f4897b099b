#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game {

class WeeklySpecialFishesModule;

/// One offer of the day as saved.
struct PickedFishData
{
    std::string key;
    double pickedTimestamp = 0.0;
    bool purchaseWithAds = false;
    int32_t adsWatched = 0;
    bool purchased = false;

    bool operator==(const PickedFishData&) const = default;
};

/// A fish kept out of the offers, from the timestamp it was offered.
struct LockedFishData
{
    std::string key;
    double lockTimestamp = 0.0;

    bool operator==(const LockedFishData&) const = default;
};

/// The weekly offers' save record: when it was written (a wall-clock timestamp, 0 before the
/// first save), the week of the schedule (-1 in a new record), the day's offers and the locks.
struct WeeklySpecialFishesSaveData
{
    double saveTimestamp = 0.0;
    int32_t currentWeekIndex = -1;
    std::optional<std::vector<PickedFishData>> currentFishes;
    std::optional<std::vector<LockedFishData>> lockedFishes;

    void Fill(WeeklySpecialFishesModule& context);

    bool operator==(const WeeklySpecialFishesSaveData&) const = default;
};

} // namespace Game

namespace Framework {

/// [key str, picked timestamp float64, with adverts bool, adverts watched int32, purchased bool].
template <>
struct MsgPackFormatter<Game::PickedFishData>
{
    static void Write(MsgPackWriter& writer, const Game::PickedFishData& value);
    static bool Read(MsgPackReader& reader, Game::PickedFishData& value);
};

/// [key str, lock timestamp float64].
template <>
struct MsgPackFormatter<Game::LockedFishData>
{
    static void Write(MsgPackWriter& writer, const Game::LockedFishData& value);
    static bool Read(MsgPackReader& reader, Game::LockedFishData& value);
};

/// [save timestamp float64, week index int32, offers array or nil, locks array or nil].
template <>
struct MsgPackFormatter<Game::WeeklySpecialFishesSaveData>
{
    static void Write(MsgPackWriter& writer, const Game::WeeklySpecialFishesSaveData& value);
    static bool Read(MsgPackReader& reader, Game::WeeklySpecialFishesSaveData& value);
};

} // namespace Framework

namespace Game {
using PickedFishDataFormatter = Framework::MsgPackFormatter<PickedFishData>;
using LockedFishDataFormatter = Framework::MsgPackFormatter<LockedFishData>;
using WeeklySpecialFishesSaveDataFormatter = Framework::MsgPackFormatter<WeeklySpecialFishesSaveData>;
} // namespace Game
