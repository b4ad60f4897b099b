/*
 * Turns the live missions into their save record, and the record into MessagePack and back. Fill
 * copies the controller's state, with MissionData::FromMission flattening each current mission.
 * The formatters store fields by position, not by name, so Write and Read must keep the same
 * order. Reading goes through Elements, which lets a shorter record load with defaults for the
 * fields it lacks.
 */
#include "engagement/missions/MissionsSaveData.h"

#include "engagement/missions/MissionsModule.h"

#include <limits>
#include <type_traits>

namespace Framework {

namespace {
/// Reads the elements a positional record holds, in order; the rest keep their defaults.
struct Elements
{
    MsgPackReader& reader;
    size_t count = 0;
    size_t read = 0;

    // Running out of elements counts as success, so the chained calls in Read carry on. A mission
    // record of 4 elements fills key to progress and leaves cycled and viewed false, with read
    // ending at 4.
    template <typename T>
    bool operator()(T& out)
    {
        if (read >= count)
        {
            return true;
        }
        read++;
        return MsgPackFormatter<T>::Read(reader, out);
    }
};
} // namespace

void MsgPackFormatter<Engagement::Missions::MissionData>::Write(
    MsgPackWriter& writer, const Engagement::Missions::MissionData& value)
{
    writer.ArrayHeader(6);
    writer.String(value.key);
    writer.Int(value.setIndex);
    writer.UInt(value.completeValue);
    writer.UInt(value.progress);
    writer.Bool(value.cycled);
    writer.Bool(value.viewed);
}

bool MsgPackFormatter<Engagement::Missions::MissionData>::Read(
    MsgPackReader& reader, Engagement::Missions::MissionData& value)
{
    // Elements leaves absent fields untouched, so the reset keeps values of an earlier use from
    // showing through.
    value = {};
    // A nil in place of the array stands for a record with default values.
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    Elements next{reader};
    // The && chain runs left to right: BeginRecord must fill next.count before the first element
    // is read, and the first failure ends the read.
    return BeginRecord(reader, 0, next.count) && next(value.key) && next(value.setIndex) && next(value.completeValue)
        && next(value.progress) && next(value.cycled) && next(value.viewed) && EndRecord(reader, next.count, next.read);
}

void MsgPackFormatter<Engagement::Missions::MissionsSaveData>::Write(
    MsgPackWriter& writer, const Engagement::Missions::MissionsSaveData& value)
{
    writer.ArrayHeader(3);
    MsgPackFormatter<std::optional<std::vector<Engagement::Missions::MissionData>>>::Write(
        writer, value.currentMissions);
    writer.Int(value.currentMissionsSetIndex);
    MsgPackFormatter<std::optional<std::vector<int32_t>>>::Write(writer, value.currentSetMissionsIndices);
}

bool MsgPackFormatter<Engagement::Missions::MissionsSaveData>::Read(
    MsgPackReader& reader, Engagement::Missions::MissionsSaveData& value)
{
    value = {};
    Elements next{reader};
    return BeginRecord(reader, 0, next.count) && next(value.currentMissions) && next(value.currentMissionsSetIndex)
        && next(value.currentSetMissionsIndices) && EndRecord(reader, next.count, next.read);
}

} // namespace Framework

namespace Engagement::Missions {

namespace {
/// A goal's value as a whole count that fits the record; damaged values count as 0.
uint32_t Truncate(double value)
{
    // Written as a negation so that NaN, which fails every comparison, also gives 0. Casting NaN
    // or an out-of-range double to an integer is undefined behaviour.
    if (!(value > 0.0))
    {
        return 0;
    }
    // Large values saturate: 5e9 becomes 4294967295, while 12.9 goes on to the cast and becomes
    // 12.
    if (value >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
    {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(value);
}
} // namespace

MissionData MissionData::FromMission(const Mission& mission)
{
    MissionData data;
    if (const MissionModel* model = mission.Model())
    {
        data.key = model->Key();
    }
    data.setIndex = mission.Set() != nullptr ? mission.Set()->Index() : 0;
    if (const Framework::IConditionController* goal = mission.CompleteConditionController())
    {
        data.completeValue = Truncate(goal->CompleteValue());
        data.progress = Truncate(goal->Progress());
    }
    data.cycled = mission.Cycled();
    data.viewed = mission.Viewed();
    return data;
}

void MissionsSaveData::Fill(MissionsModule& module)
{
    const MissionsController* controller = module.Controller();
    // Without a controller the record keeps what it already held instead of being emptied.
    if (controller == nullptr)
    {
        return;
    }
    currentMissionsSetIndex = controller->CurrentMissionsSetIndex();
    const MissionsProvider* set = controller->CurrentMissionsSet();
    // With no current set the index is still updated, but both lists become nil.
    if (set == nullptr)
    {
        currentSetMissionsIndices.reset();
        currentMissions.reset();
        return;
    }
    currentSetMissionsIndices = set->MissionsIndices();
    std::vector<MissionData> missions;
    missions.reserve(controller->CurrentMissions().size());
    for (const auto& mission : controller->CurrentMissions())
    {
        missions.push_back(MissionData::FromMission(*mission));
    }
    currentMissions = std::move(missions);
}

const MissionData* MissionsSaveData::GetCurrentMissionByKey(std::string_view key) const
{
    if (!currentMissions)
    {
        return nullptr;
    }
    for (const MissionData& mission : *currentMissions)
    {
        // A mission saved without a key matches no search, not even one for an empty key.
        if (mission.key && *mission.key == key)
        {
            return &mission;
        }
    }
    return nullptr;
}

} // namespace Engagement::Missions
