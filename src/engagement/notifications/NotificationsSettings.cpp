/*
 * Loads the notification delays from asset fields, letting each field that cannot be read keep the
 * value it already had, which is the built-in default on a fresh object.
 */
#include "engagement/notifications/NotificationsSettings.h"

#include "platform/io/FieldReader.h"

namespace Engagement::Notifications {

namespace {
void ReadSeconds(const Platform::FieldReader& fields, std::string_view key, int32_t& out)
{
    int value = out;
    if (fields.Read(key, value))
    {
        out = value;
    }
}
} // namespace

void NotificationsSettings::Deserialize(const Platform::FieldReader& fields)
{
    // Values are stored without a range check. A zero or negative delay is therefore kept, and the
    // controller does not post a notification with such a delay.
    ReadSeconds(fields, "_instantNotificationDelay", _instantNotificationDelay);
    ReadSeconds(fields, "_dealOverSoonNotificationDelay", _dealOverSoonNotificationDelay);
    ReadSeconds(fields, "_shortTimeReminderNotificationDelay", _shortTimeReminderNotificationDelay);
    ReadSeconds(fields, "_mediumTimeReminderNotificationDelay", _mediumTimeReminderNotificationDelay);
    ReadSeconds(fields, "_longTimeReminderNotificationDelay", _longTimeReminderNotificationDelay);
    ReadSeconds(fields, "_longTimeReminderNotificationRepeatingTime", _longTimeReminderNotificationRepeatingTime);
}

} // namespace Engagement::Notifications
