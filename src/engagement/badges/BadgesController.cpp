/*
 * Restores badges from the save when built, then puts each change through the badge and the save
 * record. Badges refuse changes that do not apply, and a refused change is neither saved nor
 * announced.
 */
#include "engagement/badges/BadgesController.h"

#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgesGroup.h"
#include "engagement/badges/BadgesModule.h"
#include "engagement/badges/BadgesPersistenceManager.h"
#include "engagement/badges/BadgesSettings.h"

namespace Engagement::Badges {

BadgesController::BadgesController(BadgesModule& context)
    : _context(context)
{
    const BadgesSettings& settings = context.Settings();
    const BadgesSaveData* record = nullptr;
    // Declared at this level because record points into it until the constructor ends.
    BadgesSaveData loaded;
    if (BadgesPersistenceManager* persistence = context.Persistence())
    {
        loaded = persistence->Data();
        if (loaded.badges)
        {
            record = &loaded;
        }
    }
    // With groups in use the flat badge list is not walked; the groups reach their own badges.
    if (settings.UseGroups())
    {
        for (BadgesGroup* group : settings.Groups())
        {
            group->Setup(nullptr, record);
        }
        return;
    }
    for (Badge* badge : settings.Badges())
    {
        const BadgeData* data = record != nullptr ? record->GetBadgeByKey(badge->Key()) : nullptr;
        if (data != nullptr)
        {
            badge->Setup(nullptr, *data);
        }
        else
        {
            badge->Setup(nullptr);
        }
    }
}

void BadgesController::OwnBadge(Badge& badge, int value)
{
    if (!badge.Own(value))
    {
        return;
    }
    // Saved before OnBadgeOwn is raised, but the badge's own OnValueChange has already fired
    // inside Own, ahead of the save.
    Save();
    _onBadgeOwn.Raise(badge);
}

void BadgesController::SetValue(Badge& badge, int value)
{
    if (badge.SetValue(value))
    {
        Save();
    }
}

void BadgesController::Save()
{
    if (BadgesPersistenceManager* persistence = _context.Persistence())
    {
        persistence->Save();
    }
}

} // namespace Engagement::Badges
