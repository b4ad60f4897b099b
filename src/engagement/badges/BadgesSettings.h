#pragma once

#include "engagement/badges/BadgesLists.h"
#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Object.h"

#include <string_view>
#include <vector>

namespace Engagement::Badges {

class Badge;
class BadgesGroup;

/// The badges' settings. Fields: "_useGroups", "_groups" (top-level group asset names),
/// "_badges" (the flat list when groups are not used), then the persistence fields.
class BadgesSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    bool UseGroups() const { return _useGroups; }

    std::vector<BadgesGroup*> Groups() const { return _lists.Groups(); }

    std::vector<Badge*> Badges() const { return _lists.Badges(); }

    /// Every badge in save order: the groups depth first in array order, or the flat list.
    std::vector<Badge*> AllBadges() const;

    /// The first badge of that key in the same order; null when none.
    Badge* GetBadgeByKey(std::string_view key) const;

    void SetGroups(bool useGroups, const std::vector<BadgesGroup*>& groups, const std::vector<Badge*>& badges);

private:
    bool _useGroups = false;
    BadgesLists _lists;
};

} // namespace Engagement::Badges
