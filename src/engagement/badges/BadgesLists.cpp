/*
 * Stores lists of groups and badges as references that can outlive their assets, and turns them
 * back into plain pointers on request. Nulls are dropped on the way in and vanished assets on the
 * way out, so callers can use the entries without checking for null.
 */
#include "engagement/badges/BadgesLists.h"

#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgesGroup.h"
#include "platform/io/FieldReader.h"

namespace Engagement::Badges {

namespace {
template <typename T>
std::vector<Platform::Ref<T>> RefsOf(const std::vector<T*>& assets)
{
    std::vector<Platform::Ref<T>> refs;
    for (T* asset : assets)
    {
        if (asset != nullptr)
        {
            refs.emplace_back(asset);
        }
    }
    return refs;
}

// Builds a new vector on each call, so positions may shift between calls when an asset has gone.
template <typename T>
std::vector<T*> AliveOf(const std::vector<Platform::Ref<T>>& refs)
{
    std::vector<T*> alive;
    for (const auto& ref : refs)
    {
        if (T* asset = ref.Get())
        {
            alive.push_back(asset);
        }
    }
    return alive;
}
} // namespace

void BadgesLists::Read(const Platform::FieldReader& fields)
{
    std::vector<BadgesGroup*> groups;
    std::vector<Badge*> badges;
    fields.ReadAssetList("_groups", groups);
    fields.ReadAssetList("_badges", badges);
    Set(groups, badges);
}

// Both lists are replaced together; passing an empty one clears it.
void BadgesLists::Set(const std::vector<BadgesGroup*>& groups, const std::vector<Badge*>& badges)
{
    _groups = RefsOf(groups);
    _badges = RefsOf(badges);
}

std::vector<BadgesGroup*> BadgesLists::Groups() const
{
    return AliveOf(_groups);
}

std::vector<Badge*> BadgesLists::Badges() const
{
    return AliveOf(_badges);
}

} // namespace Engagement::Badges
