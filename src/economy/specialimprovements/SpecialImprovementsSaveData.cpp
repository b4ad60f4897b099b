/*
 * Moves the improvements' levels between the running game and the save file. `Fill` takes a
 * snapshot of the controller's list, the formatters at the end turn it into nested MessagePack
 * arrays and back, and `GetCardDataByKey` finds a loaded entry again by its key. Elements are
 * identified by their position in the arrays, so their order is part of the file format.
 */
#include "economy/specialimprovements/SpecialImprovementsSaveData.h"

#include "economy/specialimprovements/SpecialImprovement.h"
#include "economy/specialimprovements/SpecialImprovementModel.h"
#include "economy/specialimprovements/SpecialImprovementsController.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"

namespace Economy::SpecialImprovements {

SpecialImprovementData::SpecialImprovementData(const SpecialImprovement& improvement)
    : _key(improvement.Model().Key())
    , _level(improvement.Level())
{ }

// When a key occurs twice, the first entry wins. The result points into this record's own list, so
// it is valid only until that list is replaced or the record is destroyed.
const SpecialImprovementData* SpecialImprovementsSaveData::GetCardDataByKey(std::string_view key) const
{
    if (!_specialImprovements)
    {
        return nullptr;
    }
    for (const auto& entry : *_specialImprovements)
    {
        if (entry && entry->_key && *entry->_key == key)
        {
            return &*entry;
        }
    }
    return nullptr;
}

void SpecialImprovementsSaveData::Fill(SpecialImprovementsModule& module)
{
    // Without a controller the list stays empty but is still stored, so the record is written with
    // an empty array and not with nil.
    std::vector<std::optional<SpecialImprovementData>> list;
    if (const SpecialImprovementsController* controller = module.Controller())
    {
        list.reserve(controller->SpecialImprovements().size());
        for (const auto& improvement : controller->SpecialImprovements())
        {
            list.emplace_back(SpecialImprovementData(*improvement));
        }
    }
    // Replaces the old list whole, which is how entries of keys without an improvement disappear
    // from the save.
    _specialImprovements = std::move(list);
}

} // namespace Economy::SpecialImprovements

namespace Framework {

using Economy::SpecialImprovements::SpecialImprovementData;
using Economy::SpecialImprovements::SpecialImprovementsSaveData;

void MsgPackFormatter<SpecialImprovementData>::Write(MsgPackWriter& writer, const SpecialImprovementData& value)
{
    // The count must match the values written below: an improvement "a" at level 3 becomes ["a",
    // 3].
    writer.ArrayHeader(2);
    writer.String(value._key);
    writer.Int(value._level);
}

bool MsgPackFormatter<SpecialImprovementData>::Read(MsgPackReader& reader, SpecialImprovementData& value)
{
    // Clears what the caller passed in, so elements missing from a shorter array do not keep old
    // values.
    value = SpecialImprovementData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // An array of one element gives the key and leaves the level at 0. If the level then fails to
    // read, the key already read stays in `value`, so a false answer means its contents must not
    // be used.
    if (count >= 1 && !reader.Read(value._key))
    {
        return false;
    }
    if (count >= 2 && !reader.Read(value._level))
    {
        return false;
    }
    return EndRecord(reader, count, 2);
}

void MsgPackFormatter<SpecialImprovementsSaveData>::Write(
    MsgPackWriter& writer, const SpecialImprovementsSaveData& value)
{
    writer.ArrayHeader(1);
    MsgPackFormatter<std::optional<std::vector<std::optional<SpecialImprovementData>>>>::Write(
        writer, value._specialImprovements);
}

bool MsgPackFormatter<SpecialImprovementsSaveData>::Read(MsgPackReader& reader, SpecialImprovementsSaveData& value)
{
    value = SpecialImprovementsSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    if (count >= 1)
    {
        // The outer optional takes nil for a list that was never filled, the inner one takes nil
        // for a single missing entry.
        if (!MsgPackFormatter<std::optional<std::vector<std::optional<SpecialImprovementData>>>>::Read(
                reader, value._specialImprovements))
        {
            return false;
        }
    }
    return EndRecord(reader, count, 1);
}

} // namespace Framework
