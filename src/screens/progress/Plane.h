#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace Screens::Progress {

/// The little plane that carries the tower from the location it leaves to the new one on the
/// prestige map: it grows as it takes off, cruises, and shrinks away as it lands. Main thread
/// only.
class Plane final : public Platform::Component
{
public:
    static constexpr double kTakeOffScale = 1.0;
    static constexpr double kTakeOffMove = 1.2;
    static constexpr double kLanding = 1.0;
    static constexpr float kRunway = 40.0f;
    /// Cruising speed, in map units a second.
    static constexpr float kSpeed = 600.0f;

    /// Flies to an anchored position of the map; `onUpdate` runs at every step of the flight,
    /// `onComplete` once it has landed. Handed back so a caller can wait for it.
    Platform::Tween::Sequence
    FlyTo(Platform::Vector2 to, std::function<void()> onUpdate, std::function<void()> onComplete);
};

} // namespace Screens::Progress
