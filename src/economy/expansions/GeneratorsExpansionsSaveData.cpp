/*
 * Moves the floors' expansion and reward indexes between the live controllers, the save record and
 * its MessagePack form. Fill copies from the controllers into the record, EntryAt looks up one
 * floor, and the formatters write and read nested arrays whose element order is the file format.
 * Entries are matched to floors by position alone, so reordering the tower would hand a floor
 * another floor's progress.
 */
#include "economy/expansions/GeneratorsExpansionsSaveData.h"

#include "economy/expansions/GeneratorExpansionsController.h"
#include "economy/expansions/GeneratorsExpansionsModule.h"

namespace Economy::Expansions {

const GeneratorExpansionData* GeneratorsExpansionsSaveData::EntryAt(int index) const
{
    // The negative test comes before the cast, since -1 as size_t would become a huge number.
    if (!_generatorExpansionData || index < 0 || static_cast<size_t>(index) >= _generatorExpansionData->size())
    {
        return nullptr;
    }
    const auto& entry = (*_generatorExpansionData)[static_cast<size_t>(index)];
    // Points into the list itself, so the result is not to be kept across a Fill, which may resize
    // the list.
    return entry ? &*entry : nullptr;
}

void GeneratorsExpansionsSaveData::Fill(GeneratorsExpansionsModule& module)
{
    const auto& controllers = module.Controllers();
    if (controllers.empty())
    {
        // Leaves the record untouched, so progress already loaded survives when no floors were
        // built.
        return;
    }
    if (!_generatorExpansionData)
    {
        _generatorExpansionData.emplace();
    }
    auto& list = *_generatorExpansionData;
    // The list only grows: 12 saved entries with 10 floors stay 12, and the last two keep their
    // values.
    if (list.size() < controllers.size())
    {
        list.resize(controllers.size());
    }
    for (size_t i = 0; i < controllers.size(); i++)
    {
        if (const GeneratorExpansionsController* controller = controllers[i].Get())
        {
            list[i] = GeneratorExpansionData(controller->CurrentExpansionIndex(), controller->CurrentRewardIndex());
        }
    }
}

} // namespace Economy::Expansions

namespace Framework {

void MsgPackFormatter<Economy::Expansions::GeneratorExpansionData>::Write(
    MsgPackWriter& writer, const Economy::Expansions::GeneratorExpansionData& value)
{
    // The header must match the number of values written after it, and their order must match
    // Read.
    writer.ArrayHeader(2);
    writer.Int(value._currentExpansionIndex);
    writer.Int(value._currentRewardIndex);
}

bool MsgPackFormatter<Economy::Expansions::GeneratorExpansionData>::Read(
    MsgPackReader& reader, Economy::Expansions::GeneratorExpansionData& value)
{
    // Clears a reused object first, so elements missing from a short array do not keep old values:
    // [3] reads as expansion 3, reward 0.
    value = Economy::Expansions::GeneratorExpansionData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    if (count >= 1 && !reader.Read(value._currentExpansionIndex))
    {
        return false;
    }
    if (count >= 2 && !reader.Read(value._currentRewardIndex))
    {
        return false;
    }
    return EndRecord(reader, count, 2);
}

void MsgPackFormatter<Economy::Expansions::GeneratorsExpansionsSaveData>::Write(
    MsgPackWriter& writer, const Economy::Expansions::GeneratorsExpansionsSaveData& value)
{
    writer.ArrayHeader(1);
    MsgPackFormatter<std::optional<std::vector<std::optional<Economy::Expansions::GeneratorExpansionData>>>>::Write(
        writer, value._generatorExpansionData);
}

bool MsgPackFormatter<Economy::Expansions::GeneratorsExpansionsSaveData>::Read(
    MsgPackReader& reader, Economy::Expansions::GeneratorsExpansionsSaveData& value)
{
    value = Economy::Expansions::GeneratorsExpansionsSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // An empty array is accepted and leaves the list absent, the same as a record that was never
    // filled.
    if (count >= 1)
    {
        if (!MsgPackFormatter<std::optional<std::vector<std::optional<Economy::Expansions::GeneratorExpansionData>>>>::
                Read(reader, value._generatorExpansionData))
        {
            return false;
        }
    }
    return EndRecord(reader, count, 1);
}

} // namespace Framework
