/*
 * Holds the notification delays as plain whole seconds, filled from an asset or left at the
 * defaults below. The same defaults serve the module when it has no settings asset, so changing
 * one here also changes that fallback.
 */
#pragma once

#include "platform/scene/DataAsset.h"

#include <cstdint>

namespace Engagement::Notifications {

/// The delays of the local notifications, in seconds. Fields: "_instantNotificationDelay",
/// "_dealOverSoonNotificationDelay", "_shortTimeReminderNotificationDelay",
/// "_mediumTimeReminderNotificationDelay", "_longTimeReminderNotificationDelay",
/// "_longTimeReminderNotificationRepeatingTime" (kept, not used: every notification fires once).
class NotificationsSettings final : public Platform::DataAsset
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    int32_t InstantNotificationDelay() const { return _instantNotificationDelay; }

    int32_t DealOverSoonNotificationDelay() const { return _dealOverSoonNotificationDelay; }

    int32_t ShortTimeReminderNotificationDelay() const { return _shortTimeReminderNotificationDelay; }

    int32_t MediumTimeReminderNotificationDelay() const { return _mediumTimeReminderNotificationDelay; }

    int32_t LongTimeReminderNotificationDelay() const { return _longTimeReminderNotificationDelay; }

    int32_t LongTimeReminderNotificationRepeatingTime() const { return _longTimeReminderNotificationRepeatingTime; }

private:
    // The defaults, converted from seconds: 60 is one minute, 10800 is 3 hours, 259200 is 3 days,
    // 604800 is 7 days, 2592000 is 30 days and 1296000 is 15 days. An int32_t holds about 68 years
    // of seconds.
    int32_t _instantNotificationDelay = 60;
    int32_t _dealOverSoonNotificationDelay = 10800;
    int32_t _shortTimeReminderNotificationDelay = 259200;
    int32_t _mediumTimeReminderNotificationDelay = 604800;
    int32_t _longTimeReminderNotificationDelay = 2592000;
    int32_t _longTimeReminderNotificationRepeatingTime = 1296000;
};

} // namespace Engagement::Notifications
