#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"

namespace Game {

class Fish;

/// A fish's mind: it wanders to random places of the box, rests 0.3 to 0.8 s between moves, and
/// darts 0.35 units away from a touch that lands within 0.25 units of it.
class FishAI final : public Platform::Component
{
public:
    static constexpr float kRestMin = 0.3f;
    static constexpr float kRestMax = 0.8f;
    /// Squared reach of a touch that scares the fish.
    static constexpr float kFleeReachSquared = 0.0625f;
    static constexpr float kFleeDistance = 0.35f;

    /// Listens to the floor's touches and begins to wander.
    void Init(Fish& fish);
    /// A touch at a world point (x, y) of the floor's touch surface.
    void OnTouch(Platform::Vector2 worldPoint);
    /// Flees from a world point.
    void Flee(Platform::Vector3 from);

    /// Where a fish at local position `local` flees to when the touch at `touchLocal` (in the same
    /// space) sends it along the unit direction `direction`: 0.35 units on, slid along the walls
    /// of the box away from the touch.
    static Platform::Vector3
    FleeDestination(Platform::Vector3 local, Platform::Vector3 direction, Platform::Vector3 touchLocal);

    bool IsMoving() const { return _moveTweener.IsActive(); }

    bool IsResting() const;

protected:
    void OnDestroy() override;

private:
    void Move();
    void Rest();
    void StopAll();

    Platform::Ref<Fish> _character;
    Platform::Tween::Tween _moveTweener;
    Platform::ScheduleHandle _idleCoroutine;
    Platform::Subscription _touch;
};

} // namespace Game
