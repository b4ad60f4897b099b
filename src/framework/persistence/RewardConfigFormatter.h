#pragma once

#include "framework/config/ConfigRecord.h"
#include "framework/persistence/MsgPack.h"

namespace Framework {

/// A reward record inside a save record: [type, data], each a str or nil when absent (header
/// 0x92). Nil reads as a record with both strings absent; a longer array from a newer game is
/// read by its first two elements.
template <>
struct MsgPackFormatter<RewardConfig>
{
    static void Write(MsgPackWriter& writer, const RewardConfig& value)
    {
        writer.ArrayHeader(2);
        writer.String(value.type);
        writer.String(value.data);
    }

    static bool Read(MsgPackReader& reader, RewardConfig& value)
    {
        value = RewardConfig{};
        if (reader.IsNil())
        {
            return reader.Nil();
        }
        size_t count = 0;
        return BeginRecord(reader, 2, count) && reader.Read(value.type) && reader.Read(value.data)
            && EndRecord(reader, count, 2);
    }
};

using RewardConfigFormatter = MsgPackFormatter<RewardConfig>;

} // namespace Framework
