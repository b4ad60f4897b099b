#pragma once

#include "engagement/badges/BadgesLists.h"
#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {
class Image;
}

namespace Framework {
using Image = Platform::UI::Image;
}

namespace Engagement::Badges {

class Badge;
struct BadgesSaveData;

/// A group of badges, or of groups (a super-group). Fields: "_isSuperGroup", "_groups" (group
/// asset names), "_badges" (badge asset names).
class BadgesGroup final : public Platform::DataAsset
{
public:
    /// Deeper nesting is a data fault (a group that holds itself): it is not followed.
    static constexpr int kMaxDepth = 16;

    void Deserialize(const Platform::FieldReader& fields) override;

    bool IsSuperGroup() const { return _isSuperGroup; }

    std::vector<BadgesGroup*> Groups() const { return _lists.Groups(); }

    std::vector<Badge*> Badges() const { return _lists.Badges(); }

    BadgesGroup* Parent() const { return _parent.Get(); }

    std::string NameTerm() const { return "BadgesGroup_" + Key() + "_Name"; }

    std::string Name() const;

    void SetImageIcon(Framework::Image& image) const;
    void SetImageIcon(const std::vector<Framework::Image*>& images) const;
    void SetImageLargeIcon(Framework::Image& image) const;

    /// Links the parents through the tree; with a record, restores each badge that has one.
    void Setup(BadgesGroup* parent, const BadgesSaveData* saveData = nullptr, int depth = 0);

    /// The first badge of that key, depth first in array order; null when none.
    Badge* GetBadgeByKey(std::string_view key, int depth = 0) const;

    /// Every badge, depth first in array order.
    void CollectBadges(std::vector<Badge*>& out, int depth = 0) const;

    void SetGroups(bool isSuperGroup, const std::vector<BadgesGroup*>& groups, const std::vector<Badge*>& badges);

private:
    bool _isSuperGroup = false;
    BadgesLists _lists;
    Platform::Ref<BadgesGroup> _parent;
};

} // namespace Engagement::Badges
