#include "engagement/missions/MissionsSaveData.h"

#include <type_traits>

namespace Framework {

namespace {
/// Reads the elements a positional record holds, in order; the rest keep their defaults.
struct Elements
{
    MsgPackReader& reader;
    size_t count = 0;
    size_t read = 0;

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
    value = {};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    Elements next{reader};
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
