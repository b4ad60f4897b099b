#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <functional>

namespace Game {

/// A sparkle that flashes at random points of a sprite, sleeping a random time between flashes.
/// Fields: "_minScale" (0.5), "_maxScale" (1), "_rotation" (-90 degrees per flash),
/// "_minSleepDuration" (0.5), "_maxSleepDuration" (3), "_renderer" (the sparkle sprite, a child
/// object). Main thread only.
class Spark final : public Toolkit::WorldBehaviour
{
public:
    static constexpr double kFlashStep = 0.15;
    static constexpr float kFlashAtOnceChance = 0.1f;

    /// Starts flashing on `parentRenderer`: at once with a chance of 0.1, else after a sleep.
    void Play(Platform::Render::SpriteRenderer* parentRenderer);
    /// During a sleep: cancels it and calls `onComplete` at once. During a flash: `onComplete`
    /// runs when the flash ends, and no other flash follows.
    void Stop(std::function<void()> onComplete);

    bool IsSleeping() const;

    bool IsFlashing() const { return _flashing; }

    void SetRenderer(Platform::Render::SpriteRenderer* renderer) { _renderer = renderer; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void Sleep();
    void Flash();
    void OnFlashEnd();

    float _minScale = 0.5f;
    float _maxScale = 1.0f;
    float _rotation = -90.0f;
    float _minSleepDuration = 0.5f;
    float _maxSleepDuration = 3.0f;
    ComponentLink<Platform::Render::SpriteRenderer> _renderer;
    Platform::Ref<Platform::Render::SpriteRenderer> _parentRenderer;
    Platform::Tween::Sequence _sequenceTweener;
    Platform::ScheduleHandle _sleepCoroutine;
    std::function<void()> _onComplete;
    bool _flashing = false;
};

} // namespace Game
