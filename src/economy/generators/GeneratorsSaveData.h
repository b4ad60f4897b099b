#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Economy::Generators {

class Generator;
class GeneratorsModule;

/// One floor in the save file: its level and the countdown of its running cycle.
struct GeneratorData
{
    GeneratorData() = default;

    GeneratorData(uint32_t level, float nextGenerationTimeLeft)
        : _level(level)
        , _nextGenerationTimeLeft(nextGenerationTimeLeft)
    { }

    explicit GeneratorData(const Generator& generator);

    uint32_t _level = 0;
    float _nextGenerationTimeLeft = 0.0f;

    bool operator==(const GeneratorData&) const = default;
};

/// The tower's save record ("Generators_2.gd"): when it was written (seconds since 1900-01-01
/// UTC, 0 in a new record) and one entry per floor in tower order (absent in a new record).
/// The stored batch, the buy amount, the multipliers and auto-collect are not saved: they are
/// rebuilt at load.
class GeneratorsSaveData
{
public:
    double _saveTimestamp = 0.0;
    std::optional<std::vector<GeneratorData>> _list;

    double SaveTimestamp() const { return _saveTimestamp; }

    const std::optional<std::vector<GeneratorData>>& List() const { return _list; }

    /// The current time and one entry per generator of the module's controller, in tower order.
    void Fill(GeneratorsModule& module);

    bool operator==(const GeneratorsSaveData&) const = default;
};

} // namespace Economy::Generators

namespace Framework {

/// A floor entry: [level as the shortest unsigned integer, countdown as float32]. Nil reads as an
/// empty entry; a shorter array leaves the missing elements at 0; a longer one is read by its
/// first two elements.
template <>
struct MsgPackFormatter<Economy::Generators::GeneratorData>
{
    static void Write(MsgPackWriter& writer, const Economy::Generators::GeneratorData& value);
    static bool Read(MsgPackReader& reader, Economy::Generators::GeneratorData& value);
};

/// The tower record: [timestamp as float64, the entries as an array or nil when absent]. Nil
/// reads as a new record; missing elements keep their defaults; further elements are skipped.
template <>
struct MsgPackFormatter<Economy::Generators::GeneratorsSaveData>
{
    static void Write(MsgPackWriter& writer, const Economy::Generators::GeneratorsSaveData& value);
    static bool Read(MsgPackReader& reader, Economy::Generators::GeneratorsSaveData& value);
};

} // namespace Framework

namespace Economy::Generators {
using GeneratorDataFormatter = Framework::MsgPackFormatter<GeneratorData>;
using GeneratorsSaveDataFormatter = Framework::MsgPackFormatter<GeneratorsSaveData>;
} // namespace Economy::Generators
