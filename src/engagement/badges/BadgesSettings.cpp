/*
 * Loads the badge settings and flattens them into one ordered list, which lookups by key then
 * scan. `_useGroups` picks the source at each call, so nothing is cached.
 */
#include "engagement/badges/BadgesSettings.h"

#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgesGroup.h"
#include "platform/io/FieldReader.h"

namespace Engagement::Badges {

void BadgesSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::PersistenceSettings::Deserialize(fields);
    fields.Read("_useGroups", _useGroups);
    _lists.Read(fields);
}

void BadgesSettings::SetGroups(
    bool useGroups, const std::vector<BadgesGroup*>& groups, const std::vector<Badge*>& badges)
{
    _useGroups = useGroups;
    _lists.Set(groups, badges);
}

std::vector<Badge*> BadgesSettings::AllBadges() const
{
    if (!_useGroups)
    {
        return Badges();
    }
    std::vector<Badge*> badges;
    for (BadgesGroup* group : Groups())
    {
        // The groups share one output vector, so their array order carries over into the result.
        group->CollectBadges(badges);
    }
    return badges;
}

Badge* BadgesSettings::GetBadgeByKey(std::string_view key) const
{
    // The list is rebuilt for each lookup; a caller with many keys does better to hold one
    // AllBadges result.
    for (Badge* badge : AllBadges())
    {
        if (badge->Key() == key)
        {
            return badge;
        }
    }
    return nullptr;
}

} // namespace Engagement::Badges
