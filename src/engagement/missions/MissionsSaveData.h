#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engagement::Missions {

class Mission;
class MissionsModule;

/// One saved current mission.
struct MissionData
{
    std::optional<std::string> key;
    int32_t setIndex = 0;
    uint32_t completeValue = 0;
    uint32_t progress = 0;
    bool cycled = false;
    bool viewed = false;

    /// The record of a current mission: its goal's values truncated to whole counts.
    static MissionData FromMission(const Mission& mission);

    bool operator==(const MissionData&) const = default;
};

/// The missions' save record ("Missions_2.gd").
struct MissionsSaveData
{
    std::optional<std::vector<MissionData>> currentMissions;
    int32_t currentMissionsSetIndex = 0;
    std::optional<std::vector<int32_t>> currentSetMissionsIndices;

    /// Copies the controller's state in, before each write.
    void Fill(MissionsModule& module);
    /// The first saved mission with that key; null when there is none.
    const MissionData* GetCurrentMissionByKey(std::string_view key) const;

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
