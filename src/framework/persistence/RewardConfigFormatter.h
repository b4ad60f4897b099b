#pragma once

#include "framework/config/ConfigRecord.h"
#include "framework/persistence/MsgPack.h"

#include <algorithm>

namespace Framework {

/// A reward record inside a save record: [type, data], each a str or nil when absent (header
/// 0x92). Read by position: nil reads as a record with both strings absent, a shorter array
/// leaves the missing strings absent, and a longer one from a newer game is read by its first
/// two elements.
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
        if (!BeginRecord(reader, 0, count))
        {
            return false;
        }
        if (count >= 1 && !reader.Read(value.type))
        {
            return false;
        }
        if (count >= 2 && !reader.Read(value.data))
        {
            return false;
        }
        return EndRecord(reader, count, std::min<size_t>(count, 2));
    }
};

using RewardConfigFormatter = MsgPackFormatter<RewardConfig>;

} // namespace Framework
