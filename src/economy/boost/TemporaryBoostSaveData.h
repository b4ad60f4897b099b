#pragma once

#include "framework/persistence/MsgPack.h"

namespace Economy::Boost {

class TemporaryBoostModule;

/// The boost's save record: when the running boost ends, as a wall-clock timestamp (seconds
/// since 1900-01-01 UTC), or 0 when no boost was running at the save.
class TemporaryBoostSaveData
{
public:
    TemporaryBoostSaveData() = default;

    explicit TemporaryBoostSaveData(double activeBoostEndTimestamp)
        : _activeBoostEndTimestamp(activeBoostEndTimestamp)
    { }

    double ActiveBoostEndTimestamp() const { return _activeBoostEndTimestamp; }

    /// Takes the end of the module's running boost; 0 when none runs.
    void Fill(TemporaryBoostModule& context);

    bool operator==(const TemporaryBoostSaveData&) const = default;

private:
    friend struct Framework::MsgPackFormatter<TemporaryBoostSaveData>;

    double _activeBoostEndTimestamp = 0.0;
};

} // namespace Economy::Boost

namespace Framework {

/// [end timestamp as float64]. Nil reads as a new record; an empty array as 0; further elements
/// are skipped.
template <>
struct MsgPackFormatter<Economy::Boost::TemporaryBoostSaveData>
{
    static void Write(MsgPackWriter& writer, const Economy::Boost::TemporaryBoostSaveData& value);
    static bool Read(MsgPackReader& reader, Economy::Boost::TemporaryBoostSaveData& value);
};

} // namespace Framework

namespace Economy::Boost {
using TemporaryBoostSaveDataFormatter = Framework::MsgPackFormatter<TemporaryBoostSaveData>;
}
