/*
 * Builds a tween sequence that carries the object from its current anchored position to a target
 * in up to three legs: a take-off run while it grows from nothing, a cruise at constant speed, and
 * a landing while it shrinks back to nothing. The start point is read when the call is made, and
 * the turn, the zero scale and the activation are applied right then, ahead of the tweens.
 */
#include "screens/progress/Plane.h"

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"

#include <cmath>
#include <numbers>

namespace Screens::Progress {

Platform::Tween::Sequence
Plane::FlyTo(Platform::Vector2 to, std::function<void()> onUpdate, std::function<void()> onComplete)
{
    auto& tweens = Platform::Engine::Current().GetTweens();
    Platform::Tween::Sequence flight = tweens.CreateSequence(&GetGameObject());
    auto* rect = GetGameObject().GetTransform().AsRect();
    if (rect == nullptr)
    {
        // Without a rect there is nothing to move: the object is left as it was, and the sequence
        // holds just the completion step for a caller that waits on it.
        flight.AppendCallback(std::move(onComplete));
        return flight;
    }
    const Platform::Vector2 from = rect->AnchoredPosition();
    const Platform::Vector2 d{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Below the threshold the direction is zero instead of a division by almost nothing, so the
    // plane takes off and lands on the spot.
    const Platform::Vector2 u = length > 0.00001f ? Platform::Vector2{d.x / length, d.y / length} : Platform::Vector2{};
    // The nose points along the flight.
    const float degrees = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float> + 270.0f;
    // A flight towards positive y gives 90 + 270 = 360, a full turn, so the unrotated art points
    // that way.
    GetGameObject().GetTransform().SetLocalRotation(degrees);
    GetGameObject().GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    GetGameObject().SetActive(true);

    Platform::Tween::Tween grow = Platform::Tween::DoScale(GetGameObject().GetTransform(), 1.0f, kTakeOffScale);
    grow.SetEase(Platform::Tween::EEase::InQuad);
    Platform::Tween::Tween takeOff =
        Platform::Tween::DoAnchorPos(*rect, {from.x + kRunway * u.x, from.y + kRunway * u.y}, kTakeOffMove);
    takeOff.SetEase(Platform::Tween::EEase::InQuad);
    flight.Append(grow).Join(takeOff);
    // Two locations closer than both runways: no cruise, the plane lands from where it is.
    const float cruise = length - 2.0f * kRunway;
    if (cruise > 0.0f)
    {
        // From (0, 0) to (640, 0) the take-off ends at 40 and the cruise at 600; those 560 units
        // take 560 / 600, about 0.93 seconds.
        Platform::Tween::Tween glide = Platform::Tween::DoAnchorPos(
            *rect, {to.x - kRunway * u.x, to.y - kRunway * u.y}, static_cast<double>(cruise / kSpeed));
        glide.SetEase(Platform::Tween::EEase::Linear);
        flight.Append(glide);
    }
    Platform::Tween::Tween shrink = Platform::Tween::DoScale(GetGameObject().GetTransform(), 0.0f, kLanding);
    shrink.SetEase(Platform::Tween::EEase::OutCubic);
    Platform::Tween::Tween land = Platform::Tween::DoAnchorPos(*rect, to, kLanding);
    land.SetEase(Platform::Tween::EEase::OutCubic);
    flight.Append(shrink).Join(land);
    if (onUpdate)
    {
        flight.OnUpdate(std::move(onUpdate));
    }
    flight.AppendCallback(std::move(onComplete));
    return flight;
}

} // namespace Screens::Progress
