#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Economy::Expansions {

class GeneratorsExpansionsModule;

/// One floor in the expansions save file: the expansion reached (-1: never opened) and the next
/// expansion whose reward is to be claimed.
struct GeneratorExpansionData
{
    GeneratorExpansionData() = default;

    GeneratorExpansionData(int32_t currentExpansionIndex, int32_t currentRewardIndex)
        : _currentExpansionIndex(currentExpansionIndex)
        , _currentRewardIndex(currentRewardIndex)
    { }

    int32_t _currentExpansionIndex = 0;
    int32_t _currentRewardIndex = 0;

    bool operator==(const GeneratorExpansionData&) const = default;
};

/// The expansions save record: one entry per floor, indexed by the floor's position in the
/// tower; absent in a record that was never filled, and an entry may be missing (nil).
class GeneratorsExpansionsSaveData
{
public:
    std::optional<std::vector<std::optional<GeneratorExpansionData>>> _generatorExpansionData;

    const std::optional<std::vector<std::optional<GeneratorExpansionData>>>& GeneratorExpansionDataList() const
    {
        return _generatorExpansionData;
    }

    /// The entry of the floor at `index`; null when the record has no list, the list is shorter
    /// or the entry is missing.
    const GeneratorExpansionData* EntryAt(int index) const;

    /// Writes every floor's two indexes. Nothing when the module has no floors; a list that is
    /// missing or shorter than the tower is first made as long as the tower, and entries of floors
    /// whose controller is gone keep what they held.
    void Fill(GeneratorsExpansionsModule& module);

    bool operator==(const GeneratorsExpansionsSaveData&) const = default;
};

} // namespace Economy::Expansions

namespace Framework {

/// A floor entry: [current expansion index, current reward index], each the shortest integer.
/// Nil reads as an empty entry (in a list, as no entry at all); a shorter array leaves the missing
/// elements at 0; further elements are skipped.
template <>
struct MsgPackFormatter<Economy::Expansions::GeneratorExpansionData>
{
    static void Write(MsgPackWriter& writer, const Economy::Expansions::GeneratorExpansionData& value);
    static bool Read(MsgPackReader& reader, Economy::Expansions::GeneratorExpansionData& value);
};

/// The record: [the entries as an array, or nil when absent]. Nil reads as a new record;
/// further elements are skipped.
template <>
struct MsgPackFormatter<Economy::Expansions::GeneratorsExpansionsSaveData>
{
    static void Write(MsgPackWriter& writer, const Economy::Expansions::GeneratorsExpansionsSaveData& value);
    static bool Read(MsgPackReader& reader, Economy::Expansions::GeneratorsExpansionsSaveData& value);
};

} // namespace Framework

namespace Economy::Expansions {
using GeneratorExpansionDataFormatter = Framework::MsgPackFormatter<GeneratorExpansionData>;
using GeneratorsExpansionsSaveDataFormatter = Framework::MsgPackFormatter<GeneratorsExpansionsSaveData>;
} // namespace Economy::Expansions
