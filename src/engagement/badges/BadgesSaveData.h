#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engagement::Badges {

class BadgesModule;

/// One saved badge: its key, its state (0 locked, 1 owned and new, 2 owned and seen) and when it
/// was owned (seconds since 1900-01-01 UTC).
struct BadgeData
{
    std::optional<std::string> key;
    int32_t value = 0;
    double ownedTimestamp = 0.0;

    bool operator==(const BadgeData&) const = default;
};

/// The badges' save record: every badge, written whole at each change.
struct BadgesSaveData
{
    std::optional<std::vector<BadgeData>> badges;

    /// The first record of that key; null when none.
    const BadgeData* GetBadgeByKey(std::string_view key) const;
    void Fill(BadgesModule& module);

    bool operator==(const BadgesSaveData&) const = default;
};

} // namespace Engagement::Badges

namespace Framework {

/// [key (str or nil), value int32, owned timestamp float64]; missing elements keep their
/// defaults, further ones are skipped.
template <>
struct MsgPackFormatter<Engagement::Badges::BadgeData>
{
    static void Write(MsgPackWriter& writer, const Engagement::Badges::BadgeData& value);
    static bool Read(MsgPackReader& reader, Engagement::Badges::BadgeData& value);
};

/// [badges (nil or an array; a nil element is skipped)]; further elements are skipped.
template <>
struct MsgPackFormatter<Engagement::Badges::BadgesSaveData>
{
    static void Write(MsgPackWriter& writer, const Engagement::Badges::BadgesSaveData& value);
    static bool Read(MsgPackReader& reader, Engagement::Badges::BadgesSaveData& value);
};

} // namespace Framework
