/*
 * Builds the save record from the fish models and converts it to and from MsgPack arrays. Elements
 * carry no names and are read by position, so writer and reader must keep the same order.
 */
#include "game/fishes/SpecialFishesSaveData.h"

#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/SpecialFishesSettings.h"

namespace Game {

void SpecialFishesSaveData::Fill(SpecialFishesModule& context)
{
    std::vector<SpecialFishData> entries;
    for (const SpecialFishModel* fish : context.Settings().Fishes())
    {
        entries.push_back({fish->Key(), fish->Owned()});
    }
    // The list is replaced whole, so an entry whose key has left the settings is gone after a
    // fill. Settings without fishes give an empty list, not an absent one.
    fishes = std::move(entries);
}

const SpecialFishData* SpecialFishesSaveData::GetFishByKey(std::string_view key) const
{
    if (!fishes)
    {
        return nullptr;
    }
    for (const SpecialFishData& entry : *fishes)
    {
        if (entry.key == key)
        {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace Game

namespace Framework {

void MsgPackFormatter<Game::SpecialFishData>::Write(MsgPackWriter& writer, const Game::SpecialFishData& value)
{
    writer.ArrayHeader(2);
    writer.String(value.key);
    writer.Bool(value.owned);
}

bool MsgPackFormatter<Game::SpecialFishData>::Read(MsgPackReader& reader, Game::SpecialFishData& value)
{
    // Resets the caller's object, so that elements missing from a short record end as defaults and
    // not as old values.
    value = Game::SpecialFishData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // The count guards admit shorter records: with a count of 1 the key is read and owned stays
    // false.
    if ((count >= 1 && !reader.Read(value.key)) || (count >= 2 && !reader.Read(value.owned)))
    {
        return false;
    }
    return EndRecord(reader, count, 2);
}

void MsgPackFormatter<Game::SpecialFishesSaveData>::Write(
    MsgPackWriter& writer, const Game::SpecialFishesSaveData& value)
{
    // The list is wrapped in an outer array, so a record with a single fish is [[[key, owned]]].
    writer.ArrayHeader(1);
    MsgPackFormatter<std::optional<std::vector<Game::SpecialFishData>>>::Write(writer, value.fishes);
}

bool MsgPackFormatter<Game::SpecialFishesSaveData>::Read(MsgPackReader& reader, Game::SpecialFishesSaveData& value)
{
    value = Game::SpecialFishesSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    if (count >= 1 && !MsgPackFormatter<std::optional<std::vector<Game::SpecialFishData>>>::Read(reader, value.fishes))
    {
        return false;
    }
    return EndRecord(reader, count, 1);
}

} // namespace Framework
