#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"

namespace Platform {
class Transform;
}

namespace Game {

/// The clock on the building: its hands show the device's local time, updated every second.
/// Fields: "_hoursHand", "_minutesHand" (objects of the same template).
class ClockHands final : public Platform::Component
{
public:
    /// The hands' world rotations (degrees, clockwise is negative) for a local time of day: the
    /// hour hand turns 30 degrees per hour on a 12-hour face (noon to 12:59 reads 12.x), the
    /// minute hand 6 degrees per minute.
    struct Angles
    {
        float hour = 0.0f;
        float minute = 0.0f;
    };

    static Angles HandAngles(int hour, int minute, int second);

    void SetHands(Platform::Transform* hoursHand, Platform::Transform* minutesHand);
    /// Reads the clock now and turns the hands.
    void UpdateHands();

    float Hour() const { return _hour; }

    float Minute() const { return _minute; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::ComponentRef<Platform::Transform> _hoursHand;
    Platform::ComponentRef<Platform::Transform> _minutesHand;
    Platform::ScheduleHandle _clockCoroutine;
    float _hour = 0.0f;
    float _minute = 0.0f;
};

} // namespace Game
