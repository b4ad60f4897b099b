/*
 * Keeps a fish swimming in a loop: Move() heads for a random point, its completion calls Rest(),
 * and the rest's delay calls Move() again. A touch reported by the tank panel breaks into the
 * loop; if it is close enough the fish bubbles, flees and then rejoins the loop through Rest().
 * _moveTweener and _idleCoroutine hold the current move and the pending rest, and Flee() stops
 * both before it starts its dash.
 */
#include "game/scene/aquarium/FishAI.h"

#include "framework/rewards/RandomHelper.h"
#include "game/scene/aquarium/Fish.h"
#include "game/scene/aquarium/FishRenderer.h"
#include "game/scene/aquarium/FishSpawner.h"
#include "game/scene/aquarium/IFishTankPanel.h"
#include "platform/app/Engine.h"

#include <algorithm>
#include <cmath>

namespace Game {

using Framework::RandomHelper;
using Platform::Vector3;

namespace {
// Null when the spawner is gone or has no panel. The fish then still wanders but hears no touches.
IFishTankPanel* PanelOf(const Fish& fish)
{
    FishSpawner* spawner = fish.Context();
    return spawner != nullptr ? spawner->GeneratorPanel() : nullptr;
}
} // namespace

void FishAI::Init(Fish& fish)
{
    _character = &fish;
    // Drops the subscription of an earlier Init(), which would otherwise stay in place if the new
    // fish has no panel.
    _touch.Reset();
    if (IFishTankPanel* panel = PanelOf(fish))
    {
        _touch = panel->OnFishTouchDown().Subscribe([this](Platform::Vector2 point) { OnTouch(point); });
    }
    Move();
}

bool FishAI::IsResting() const
{
    return Platform::Engine::Current().GetScheduler().IsPending(_idleCoroutine);
}

void FishAI::OnDestroy()
{
    _touch.Reset();
    // StopAll() goes through Engine::Current(), so it is skipped when the engine is already gone.
    if (Platform::Engine::HasCurrent())
    {
        StopAll();
    }
}

void FishAI::StopAll()
{
    _moveTweener.Kill();
    _moveTweener = {};
    Platform::Engine::Current().GetScheduler().Cancel(_idleCoroutine);
}

void FishAI::Move()
{
    Fish* fish = _character.Get();
    if (fish == nullptr)
    {
        return;
    }
    // The depth is kept, so wandering does not change which fish is drawn in front.
    const Vector3 target{
        RandomHelper::Range(Fish::X_MIN, Fish::X_MAX),
        RandomHelper::Range(Fish::Y_MIN, Fish::Y_MAX),
        fish->Transform().LocalPosition().z};
    _moveTweener = fish->MoveTo(target, [this]() {
        _moveTweener = {};
        Rest();
    });
}

void FishAI::Rest()
{
    Platform::Scheduler& scheduler = Platform::Engine::Current().GetScheduler();
    // Leaves at most one pending rest, so two Move() calls cannot be queued side by side.
    scheduler.Cancel(_idleCoroutine);
    _idleCoroutine = scheduler.Delay(
        RandomHelper::Range(kRestMin, kRestMax), [this]() { Move(); }, this);
}

void FishAI::OnTouch(Platform::Vector2 worldPoint)
{
    Fish* fish = _character.Get();
    if (fish == nullptr)
    {
        return;
    }
    const Vector3 position = fish->Transform().Position();
    // The touch takes the fish's own depth, so the distance below is measured in the plane and the
    // flight direction has no z part.
    const Vector3 touch{worldPoint.x, worldPoint.y, position.z};
    if (IFishTankPanel* panel = PanelOf(*fish))
    {
        // Called for near and far touches alike, before the distance is tested.
        panel->Touch(touch);
    }
    const float dx = touch.x - position.x;
    const float dy = touch.y - position.y;
    // Both sides are squared, which saves a square root; kFleeReachSquared has to be a squared
    // distance too.
    if (dx * dx + dy * dy < kFleeReachSquared)
    {
        fish->Bubble();
        Flee(touch);
    }
}

void FishAI::Flee(Vector3 from)
{
    Fish* fish = _character.Get();
    if (fish == nullptr)
    {
        return;
    }
    StopAll();
    const Vector3 position = fish->Transform().Position();
    Vector3 direction{position.x - from.x, position.y - from.y, position.z - from.z};
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A touch exactly on the fish has no direction to flee in. The zero vector avoids a division
    // by zero and makes the fish's own position the target.
    direction =
        length > 0.00001f ? Vector3{direction.x / length, direction.y / length, direction.z / length} : Vector3{};
    // The walls are in the panel's space, so the touch is compared there too.
    const Vector3 local = fish->Transform().LocalPosition();
    const Vector3 touchLocal{local.x + from.x - position.x, local.y + from.y - position.y, local.z};
    _moveTweener = fish->RunTo(FleeDestination(local, direction, touchLocal), [this]() {
        _moveTweener = {};
        Rest();
    });
}

// Turns the part of the dash that would pass a wall into a slide along it, away from the touch.
// With end (0.85, 0.2) and the touch at y 0.1, the overshoot is 0.1: x stops at 0.75 and y rises
// to 0.3.
Vector3 FishAI::FleeDestination(Vector3 local, Vector3 direction, Vector3 touchLocal)
{
    Vector3 end{
        local.x + kFleeDistance * direction.x,
        local.y + kFleeDistance * direction.y,
        local.z + kFleeDistance * direction.z};
    if (end.x < Fish::X_MIN || end.x > Fish::X_MAX)
    {
        const float overshoot = end.x < Fish::X_MIN ? Fish::X_MIN - end.x : end.x - Fish::X_MAX;
        end.x = end.x < Fish::X_MIN ? Fish::X_MIN : Fish::X_MAX;
        if (touchLocal.y > end.y)
        {
            end.y -= overshoot;
            if (end.y < Fish::Y_MIN)
            {
                end.y = Fish::Y_MIN;
                return end;
            }
        }
        else
        {
            end.y += overshoot;
            if (end.y > Fish::Y_MAX)
            {
                end.y = Fish::Y_MAX;
                return end;
            }
        }
    }
    // Also catches a y that was already outside and that the slide above did not bring back.
    if (end.y < Fish::Y_MIN || end.y > Fish::Y_MAX)
    {
        const float overshoot = end.y < Fish::Y_MIN ? Fish::Y_MIN - end.y : end.y - Fish::Y_MAX;
        end.y = end.y < Fish::Y_MIN ? Fish::Y_MIN : Fish::Y_MAX;
        // With end (0.2, 0.55) and the touch at x 0.3, the overshoot is 0.1, so y stops at 0.45
        // and x moves left to 0.1. The clamp after it holds the fish in the corner if this push
        // passes a side wall.
        end.x += touchLocal.x > end.x ? -overshoot : overshoot;
        end.x = std::clamp(end.x, Fish::X_MIN, Fish::X_MAX);
    }
    return end;
}

} // namespace Game
