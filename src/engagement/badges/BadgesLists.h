#pragma once

#include "platform/core/Object.h"

#include <vector>

namespace Platform {
class FieldReader;
}

namespace Engagement::Badges {

class Badge;
class BadgesGroup;

/// The lists of groups and of badges that a badge group and the badges' settings hold, read
/// from the fields "_groups" and "_badges" (asset names). Missing assets are left out, and so
/// are assets that are gone by the time the lists are read.
class BadgesLists final
{
public:
    void Read(const Platform::FieldReader& fields);
    /// Replaces both lists; null entries are skipped.
    void Set(const std::vector<BadgesGroup*>& groups, const std::vector<Badge*>& badges);

    std::vector<BadgesGroup*> Groups() const;
    std::vector<Badge*> Badges() const;

private:
    std::vector<Platform::Ref<BadgesGroup>> _groups;
    std::vector<Platform::Ref<Badge>> _badges;
};

} // namespace Engagement::Badges
