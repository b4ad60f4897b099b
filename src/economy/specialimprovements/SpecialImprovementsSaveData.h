#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Economy::SpecialImprovements {

class SpecialImprovement;
class SpecialImprovementsModule;

/// One special improvement in the save file: its key (the model's name) and the levels bought.
struct SpecialImprovementData
{
    SpecialImprovementData() = default;

    SpecialImprovementData(std::optional<std::string> key, int32_t level)
        : _key(std::move(key))
        , _level(level)
    { }

    explicit SpecialImprovementData(const SpecialImprovement& improvement);

    std::optional<std::string> _key;
    int32_t _level = 0;

    bool operator==(const SpecialImprovementData&) const = default;
};

/// The special improvements' save record: one entry per improvement in the settings' order;
/// absent in a record that was never filled. Entries are found by key, so a list written before
/// improvements were added, removed or reordered still restores each level.
class SpecialImprovementsSaveData
{
public:
    std::optional<std::vector<std::optional<SpecialImprovementData>>> _specialImprovements;

    /// The first entry with that key (missing entries passed over); null when none.
    const SpecialImprovementData* GetCardDataByKey(std::string_view key) const;

    /// A new list: one entry (key, level) per improvement of the module's controller.
    void Fill(SpecialImprovementsModule& module);

    bool operator==(const SpecialImprovementsSaveData&) const = default;
};

} // namespace Economy::SpecialImprovements

namespace Framework {

/// An entry: [key as a string or nil, level as the shortest integer]. Nil reads as an empty
/// entry (in a list, as no entry); missing elements stay empty or 0; further ones are skipped.
template <>
struct MsgPackFormatter<Economy::SpecialImprovements::SpecialImprovementData>
{
    static void Write(MsgPackWriter& writer, const Economy::SpecialImprovements::SpecialImprovementData& value);
    static bool Read(MsgPackReader& reader, Economy::SpecialImprovements::SpecialImprovementData& value);
};

/// The record: [the entries as an array, or nil when absent]. Nil reads as a new record.
template <>
struct MsgPackFormatter<Economy::SpecialImprovements::SpecialImprovementsSaveData>
{
    static void Write(MsgPackWriter& writer, const Economy::SpecialImprovements::SpecialImprovementsSaveData& value);
    static bool Read(MsgPackReader& reader, Economy::SpecialImprovements::SpecialImprovementsSaveData& value);
};

} // namespace Framework

namespace Economy::SpecialImprovements {
using SpecialImprovementDataFormatter = Framework::MsgPackFormatter<SpecialImprovementData>;
using SpecialImprovementsSaveDataFormatter = Framework::MsgPackFormatter<SpecialImprovementsSaveData>;
} // namespace Economy::SpecialImprovements
