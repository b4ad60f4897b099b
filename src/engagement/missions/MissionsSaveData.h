#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engagement::Missions {

/// One saved current mission.
struct MissionData
{
    std::optional<std::string> key;
    int32_t setIndex = 0;
    uint32_t completeValue = 0;
    uint32_t progress = 0;
    bool cycled = false;
    bool viewed = false;

    bool operator==(const MissionData&) const = default;
};

/// The missions' save record ("Missions_2.gd").
struct MissionsSaveData
{
    std::optional<std::vector<MissionData>> currentMissions;
    int32_t currentMissionsSetIndex = 0;
    std::optional<std::vector<int32_t>> currentSetMissionsIndices;

    bool operator==(const MissionsSaveData&) const = default;
};

} // namespace Engagement::Missions

namespace Framework {

/// [key (str or nil), set index (int32), complete value (uint32), progress (uint32), cycled, viewed].
template <>
struct MsgPackFormatter<Engagement::Missions::MissionData>
{
    static void Write(MsgPackWriter& writer, const Engagement::Missions::MissionData& value);
    static bool Read(MsgPackReader& reader, Engagement::Missions::MissionData& value);
};

/// [current missions (nil or array), current set index (int32), set's indices (nil or int32 array)].
template <>
struct MsgPackFormatter<Engagement::Missions::MissionsSaveData>
{
    static void Write(MsgPackWriter& writer, const Engagement::Missions::MissionsSaveData& value);
    static bool Read(MsgPackReader& reader, Engagement::Missions::MissionsSaveData& value);
};

} // namespace Framework
