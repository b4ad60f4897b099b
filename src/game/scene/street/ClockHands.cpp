/*
 * Turns two hand transforms to the device's local time. `Start` sets them once and then books a
 * repeat every second; each update reads the engine's wall clock, splits it into local hours,
 * minutes and seconds, and converts these to world angles.
 */
#include "game/scene/street/ClockHands.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <ctime>

namespace Game {

namespace {
// The minutes move the hour on: 15:45 gives 3.75, which `HandAngles` turns into -112.5 degrees.
// Midnight stays 0 and noon stays 12, so 12:30 gives -375 degrees, the same direction as -15.
float HourValue(int hour, int minute)
{
    return static_cast<float>(hour > 12 ? hour - 12 : hour) + static_cast<float>(minute) / 60.0f;
}

float MinuteValue(int minute, int second)
{
    return static_cast<float>(minute) + static_cast<float>(second) / 60.0f;
}

// Subtracts the rotations of all ancestors, so a tilted building does not tilt the time: for -90
// degrees under parents that add up to 20, the local rotation is -110.
void SetWorldRotation(Platform::Transform& transform, float degrees)
{
    float parents = 0.0f;
    for (const Platform::Transform* p = transform.Parent(); p != nullptr; p = p->Parent())
    {
        parents += p->LocalRotation();
    }
    transform.SetLocalRotation(degrees - parents);
}
} // namespace

ClockHands::Angles ClockHands::HandAngles(int hour, int minute, int second)
{
    return {-30.0f * HourValue(hour, minute), -6.0f * MinuteValue(minute, second)};
}

void ClockHands::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _hoursHand.Read(fields, "_hoursHand");
    _minutesHand.Read(fields, "_minutesHand");
}

void ClockHands::SetHands(Platform::Transform* hoursHand, Platform::Transform* minutesHand)
{
    _hoursHand = hoursHand;
    _minutesHand = minutesHand;
}

void ClockHands::Start()
{
    UpdateHands();
    _clockCoroutine = Platform::Engine::Current().GetScheduler().Every(
        1.0, [this]() { UpdateHands(); }, this);
}

void ClockHands::OnDestroy()
{
    // The engine may already be gone when the scene is torn down, and then there is no scheduler
    // to ask.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_clockCoroutine);
    }
}

void ClockHands::UpdateHands()
{
    const double now = Platform::Engine::Current().WallClock().UtcNowUnixSeconds();
    // A clock far outside any calendar is read as the epoch rather than overflowing.
    const std::time_t seconds =
        std::isfinite(now) && std::abs(now) < 1e12 ? static_cast<std::time_t>(std::floor(now)) : 0;
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
    {
        // When the conversion fails, the hands and the stored values keep the last time shown.
        return;
    }
    _hour = HourValue(local.tm_hour, local.tm_min);
    _minute = MinuteValue(local.tm_min, local.tm_sec);
    const Angles angles = HandAngles(local.tm_hour, local.tm_min, local.tm_sec);
    if (auto* hand = _hoursHand.Get())
    {
        SetWorldRotation(*hand, angles.hour);
    }
    if (auto* hand = _minutesHand.Get())
    {
        SetWorldRotation(*hand, angles.minute);
    }
}

} // namespace Game
