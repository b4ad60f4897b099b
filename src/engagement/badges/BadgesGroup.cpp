/*
 * Walks a tree of badge groups to link parents, restore saved states, find a badge by key or
 * gather all badges. Each walk follows the same pattern: a super-group passes the call to its
 * groups with the depth raised by one, and a plain group handles its own badges. The depth limit
 * is what ends a walk when a group contains itself.
 */
#include "engagement/badges/BadgesGroup.h"

#include "economy/currencies/TermsTable.h"
#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgesSaveData.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

namespace Engagement::Badges {

void BadgesGroup::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    fields.Read("_isSuperGroup", _isSuperGroup);
    _lists.Read(fields);
}

void BadgesGroup::SetGroups(
    bool isSuperGroup, const std::vector<BadgesGroup*>& groups, const std::vector<Badge*>& badges)
{
    _isSuperGroup = isSuperGroup;
    _lists.Set(groups, badges);
}

std::string BadgesGroup::Name() const
{
    return Economy::TermsTable::Translate(NameTerm());
}

void BadgesGroup::SetImageIcon(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(Key() + "Icon", image);
}

void BadgesGroup::SetImageIcon(const std::vector<Framework::Image*>& images) const
{
    Framework::AssetsHelper::SetSprite(Key() + "Icon", images);
}

void BadgesGroup::SetImageLargeIcon(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(Key() + "Icon_Large", image);
}

// Starting from depth 0, levels 0 to 16 are set up and a group at depth 17 is logged and left
// alone. A badge listed in two groups ends up with the parent visited last.
void BadgesGroup::Setup(BadgesGroup* parent, const BadgesSaveData* saveData, int depth)
{
    if (depth > kMaxDepth)
    {
        Framework::Log::Error(
            "BadgesGroup", "{0} nests too deep (a group inside itself?); its badges are not set up", Key());
        return;
    }
    _parent = parent;
    // The flag decides which list counts: a super-group's own badges are not visited, nor are a
    // plain group's subgroups.
    if (_isSuperGroup)
    {
        for (BadgesGroup* group : Groups())
        {
            group->Setup(this, saveData, depth + 1);
        }
        return;
    }
    for (Badge* badge : Badges())
    {
        // A badge without a saved entry, such as one added after the save was written, keeps its
        // current state and only gets its parent.
        const BadgeData* data = saveData != nullptr ? saveData->GetBadgeByKey(badge->Key()) : nullptr;
        if (data != nullptr)
        {
            badge->Setup(this, *data);
        }
        else
        {
            badge->Setup(this);
        }
    }
}

Badge* BadgesGroup::GetBadgeByKey(std::string_view key, int depth) const
{
    // Gives up silently, unlike Setup, which logs the same condition.
    if (depth > kMaxDepth)
    {
        return nullptr;
    }
    if (_isSuperGroup)
    {
        for (BadgesGroup* group : Groups())
        {
            if (Badge* found = group->GetBadgeByKey(key, depth + 1))
            {
                return found;
            }
        }
        return nullptr;
    }
    for (Badge* badge : Badges())
    {
        if (badge->Key() == key)
        {
            return badge;
        }
    }
    return nullptr;
}

// Appends to out without clearing it or removing repeats, so a badge listed in two groups appears
// twice.
void BadgesGroup::CollectBadges(std::vector<Badge*>& out, int depth) const
{
    if (depth > kMaxDepth)
    {
        return;
    }
    if (_isSuperGroup)
    {
        for (BadgesGroup* group : Groups())
        {
            group->CollectBadges(out, depth + 1);
        }
        return;
    }
    for (Badge* badge : Badges())
    {
        out.push_back(badge);
    }
}

} // namespace Engagement::Badges
