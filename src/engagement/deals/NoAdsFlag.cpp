/*
 * Holds a process-wide flag, stored before its event is raised so that subscribers read the new
 * value.
 */
#include "engagement/deals/NoAdsFlag.h"

namespace Engagement::Deals {

void NoAdsFlag::Set(bool noAds)
{
    if (s_isSet != noAds)
    {
        s_isSet = noAds;
        s_onChange.Raise();
    }
}

void NoAdsFlag::Reset()
{
    s_isSet = false;
    s_onChange.Clear();
}

} // namespace Engagement::Deals
