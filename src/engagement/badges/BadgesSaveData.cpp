/*
 * Converts badge states to and from the saved record. Fill snapshots the module's badges, and the
 * MessagePack formatters store each badge as an array of key, state and owned time. Fields are
 * known by position alone, so reordering them would misread existing saves. Reading accepts
 * shorter records and nil entries, but a malformed badge fails the whole read.
 */
#include "engagement/badges/BadgesSaveData.h"

#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgesModule.h"
#include "engagement/badges/BadgesSettings.h"
#include "framework/persistence/SavedNumber.h"

namespace Engagement::Badges {

const BadgeData* BadgesSaveData::GetBadgeByKey(std::string_view key) const
{
    // No list at all means nothing was saved, which differs from a list that is present but empty.
    if (!badges)
    {
        return nullptr;
    }
    for (const BadgeData& badge : *badges)
    {
        if (badge.key && *badge.key == key)
        {
            return &badge;
        }
    }
    return nullptr;
}

void BadgesSaveData::Fill(BadgesModule& module)
{
    // Starts a fresh list, dropping earlier entries. With no badges it is still present, just
    // empty.
    badges.emplace();
    for (const Badge* badge : module.Settings().AllBadges())
    {
        badges->push_back({badge->Key(), badge->Value(), badge->OwnedTimestamp()});
    }
}

} // namespace Engagement::Badges

namespace Framework {

using Engagement::Badges::BadgeData;
using Engagement::Badges::BadgesSaveData;

void MsgPackFormatter<BadgeData>::Write(MsgPackWriter& writer, const BadgeData& value)
{
    writer.ArrayHeader(3);
    writer.String(value.key);
    writer.Int(value.value);
    writer.Double(value.ownedTimestamp);
}

bool MsgPackFormatter<BadgeData>::Read(MsgPackReader& reader, BadgeData& value)
{
    value = BadgeData{};
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // The count guards each read: with 2 elements the key and state are read and the time keeps
    // its default.
    if ((count >= 1 && !reader.Read(value.key)) || (count >= 2 && !reader.Read(value.value))
        || (count >= 3 && !reader.Read(value.ownedTimestamp)))
    {
        return false;
    }
    // A time that does not pass the check becomes 0, so one bad number does not reject the record.
    value.ownedTimestamp = SaneSavedNumber(value.ownedTimestamp, 0.0, "time a badge was owned");
    return EndRecord(reader, count, 3);
}

void MsgPackFormatter<BadgesSaveData>::Write(MsgPackWriter& writer, const BadgesSaveData& value)
{
    writer.ArrayHeader(1);
    MsgPackFormatter<std::optional<std::vector<BadgeData>>>::Write(writer, value.badges);
}

bool MsgPackFormatter<BadgesSaveData>::Read(MsgPackReader& reader, BadgesSaveData& value)
{
    value = BadgesSaveData{};
    // A nil record counts as a successful read with no badge list, so the controller leaves the
    // starting states alone.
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
        if (reader.IsNil())
        {
            // The nil still has to be consumed, or the reader would stay on it.
            reader.Nil();
        }
        else
        {
            size_t elements = 0;
            if (!reader.ArrayHeader(elements))
            {
                return false;
            }
            value.badges.emplace();
            value.badges->reserve(elements);
            for (size_t i = 0; i < elements; i++)
            {
                // A nil in place of a badge is skipped.
                if (reader.IsNil())
                {
                    reader.Nil();
                    continue;
                }
                BadgeData badge;
                if (!MsgPackFormatter<BadgeData>::Read(reader, badge))
                {
                    return reader.Fail();
                }
                // Skipped nils leave no gap: badge, nil, badge gives a list of two.
                value.badges->push_back(std::move(badge));
            }
        }
    }
    return EndRecord(reader, count, 1);
}

} // namespace Framework
