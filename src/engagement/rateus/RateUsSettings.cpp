/*
 * Loads the rating prompt's settings from named fields, after the base class has read its own
 * persistence fields.
 */
#include "engagement/rateus/RateUsSettings.h"

#include "framework/config/ConfigRecords.h"
#include "platform/io/FieldReader.h"

#include <algorithm>

namespace Engagement::RateUs {

void RateUsSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    fields.Read("_androidRateUsUrl", _androidRateUsUrl);
    fields.Read("_iOsRateUsUrl", _iOsRateUsUrl);
    if (fields.Has("_showCondition"))
    {
        _showCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_showCondition"));
    }
    fields.Read("_maxDisplays", _maxDisplays);
    fields.Read("_sessionsWithoutPopupNeeded", _sessionsWithoutPopupNeeded);
    // A negative session count becomes 0, so -3 acts like 0; _maxDisplays stays as read because
    // negatives there mean no cap.
    _sessionsWithoutPopupNeeded = std::max(_sessionsWithoutPopupNeeded, 0);
}

} // namespace Engagement::RateUs
