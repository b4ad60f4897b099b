#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Economy::Improvements {

class GeneralImprovementsModule;

/// The general improvements' save record ("GeneralImprovements_2.gd"): the global indexes of the
/// purchasable window in window order, or none (a new game, or after a prestige). The bought
/// improvements are not stored: they are every index below the window's last entry that is not
/// in the window.
class GeneralImprovementsSaveData
{
public:
    std::optional<std::vector<int32_t>> _currentGlobalIndexes;

    const std::optional<std::vector<int32_t>>& CurrentGlobalIndexes() const { return _currentGlobalIndexes; }

    /// The window of the module's controller, or none when there is no window.
    void Fill(GeneralImprovementsModule& module);

    bool operator==(const GeneralImprovementsSaveData&) const = default;
};

} // namespace Economy::Improvements

namespace Framework {

/// The record: [the indexes as an array of integers in their shortest form, or nil]. Nil reads as
/// a new record; an empty array reads as none; elements past the first are skipped.
template <>
struct MsgPackFormatter<Economy::Improvements::GeneralImprovementsSaveData>
{
    static void Write(MsgPackWriter& writer, const Economy::Improvements::GeneralImprovementsSaveData& value);
    static bool Read(MsgPackReader& reader, Economy::Improvements::GeneralImprovementsSaveData& value);
};

} // namespace Framework

namespace Economy::Improvements {
using GeneralImprovementsSaveDataFormatter = Framework::MsgPackFormatter<GeneralImprovementsSaveData>;
}
