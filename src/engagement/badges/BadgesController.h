#pragma once

#include "platform/core/Event.h"

namespace Engagement::Badges {

class Badge;
class BadgesModule;

/// Owns badges and records their states; restores every badge from the save record when it is
/// built. Main thread only.
class BadgesController final
{
public:
    explicit BadgesController(BadgesModule& context);

    /// Owns a locked badge with that state, writes the record at once, then raises OnBadgeOwn;
    /// nothing for a badge already owned.
    void OwnBadge(Badge& badge, int value);
    /// Sets the state (the badge screens mark a new badge as seen with 2); writes the record at
    /// once when it changed.
    void SetValue(Badge& badge, int value);

    Platform::Sink<Badge&> OnBadgeOwn() { return Platform::Sink<Badge&>(_onBadgeOwn); }

private:
    void Save();

    BadgesModule& _context;
    Platform::Event<Badge&> _onBadgeOwn;
};

} // namespace Engagement::Badges
