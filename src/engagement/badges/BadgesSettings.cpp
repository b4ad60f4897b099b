#include "engagement/badges/BadgesSettings.h"

#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgesGroup.h"
#include "platform/io/FieldReader.h"

namespace Engagement::Badges {

void BadgesSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::PersistenceSettings::Deserialize(fields);
    bool useGroups = _useGroups;
    fields.Read("_useGroups", useGroups);
    std::vector<BadgesGroup*> groups;
    std::vector<Badge*> badges;
    fields.ReadAssetList("_groups", groups);
    fields.ReadAssetList("_badges", badges);
    SetGroups(useGroups, groups, badges);
}

void BadgesSettings::SetGroups(
    bool useGroups, const std::vector<BadgesGroup*>& groups, const std::vector<Badge*>& badges)
{
    _useGroups = useGroups;
    _groups.clear();
    _badges.clear();
    for (BadgesGroup* group : groups)
    {
        if (group != nullptr)
        {
            _groups.emplace_back(group);
        }
    }
    for (Badge* badge : badges)
    {
        if (badge != nullptr)
        {
            _badges.emplace_back(badge);
        }
    }
}

std::vector<BadgesGroup*> BadgesSettings::Groups() const
{
    std::vector<BadgesGroup*> groups;
    for (const auto& group : _groups)
    {
        if (BadgesGroup* alive = group.Get())
        {
            groups.push_back(alive);
        }
    }
    return groups;
}

std::vector<Badge*> BadgesSettings::Badges() const
{
    std::vector<Badge*> badges;
    for (const auto& badge : _badges)
    {
        if (Badge* alive = badge.Get())
        {
            badges.push_back(alive);
        }
    }
    return badges;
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
        group->CollectBadges(badges);
    }
    return badges;
}

Badge* BadgesSettings::GetBadgeByKey(std::string_view key) const
{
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
