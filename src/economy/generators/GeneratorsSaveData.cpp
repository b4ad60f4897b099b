/*
 * Takes a snapshot of the live tower and converts it to and from MessagePack arrays. Elements have
 * no names, so their position is the format: writer and reader must keep the same order, and new
 * elements belong at the end. Both readers first reset their target, then read as many known
 * elements as the array holds.
 */
#include "economy/generators/GeneratorsSaveData.h"

#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsPersistenceManager.h"

namespace Economy::Generators {

GeneratorData::GeneratorData(const Generator& generator)
    : _level(generator.Level())
    , _nextGenerationTimeLeft(generator.NextGenerationTimeLeft())
{ }

void GeneratorsSaveData::Fill(GeneratorsModule& module)
{
    // The same clock is used by TimeSinceLastSave, which subtracts this value from the current
    // time.
    _saveTimestamp = GeneratorsPersistenceManager::CurrentTimestamp();
    std::vector<GeneratorData> list;
    if (const GeneratorsController* controller = module.Controller())
    {
        list.reserve(controller->Generators().size());
        for (const auto& generator : controller->Generators())
        {
            list.emplace_back(*generator);
        }
    }
    // Entries carry no floor key; their index alone ties them to a floor. Without a controller the
    // list is stored as present but empty, not as absent.
    _list = std::move(list);
}

} // namespace Economy::Generators

namespace Framework {

void MsgPackFormatter<Economy::Generators::GeneratorData>::Write(
    MsgPackWriter& writer, const Economy::Generators::GeneratorData& value)
{
    writer.ArrayHeader(2);
    writer.UInt(value._level);
    writer.Float(value._nextGenerationTimeLeft);
}

bool MsgPackFormatter<Economy::Generators::GeneratorData>::Read(
    MsgPackReader& reader, Economy::Generators::GeneratorData& value)
{
    // Resetting first gives missing elements their defaults instead of leftovers from the passed
    // object. An array of one element sets the level and leaves the countdown at 0.
    value = Economy::Generators::GeneratorData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // A failed read returns at once and may leave `value` partly filled, so callers should use it
    // only when the result is true.
    if (count >= 1 && !reader.Read(value._level))
    {
        return false;
    }
    if (count >= 2 && !reader.Read(value._nextGenerationTimeLeft))
    {
        return false;
    }
    // The 2 is the number of elements known here and must grow together with the array header in
    // Write and the reads above.
    return EndRecord(reader, count, 2);
}

void MsgPackFormatter<Economy::Generators::GeneratorsSaveData>::Write(
    MsgPackWriter& writer, const Economy::Generators::GeneratorsSaveData& value)
{
    writer.ArrayHeader(2);
    writer.Double(value._saveTimestamp);
    MsgPackFormatter<std::optional<std::vector<Economy::Generators::GeneratorData>>>::Write(writer, value._list);
}

bool MsgPackFormatter<Economy::Generators::GeneratorsSaveData>::Read(
    MsgPackReader& reader, Economy::Generators::GeneratorsSaveData& value)
{
    value = Economy::Generators::GeneratorsSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    if (count >= 1 && !reader.Read(value._saveTimestamp))
    {
        return false;
    }
    // A record holding only the timestamp leaves the list absent, as in a new record.
    if (count >= 2)
    {
        if (!MsgPackFormatter<std::optional<std::vector<Economy::Generators::GeneratorData>>>::Read(
                reader, value._list))
        {
            return false;
        }
    }
    return EndRecord(reader, count, 2);
}

} // namespace Framework
