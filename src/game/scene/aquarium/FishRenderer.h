#pragma once

#include "platform/core/Object.h"
#include "platform/render/Renderer.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <cstdint>

namespace Platform::Render {
class SpriteRenderer;
}

namespace Platform::Animation {
class ParticleSystem;
}

namespace Game {

/// A fish as drawn: its sprite with a gentle pulse, and bubbles that rise now and then once the
/// fish has been touched. The sprite art faces left. Also used for the fishes of the fishing game.
class FishRenderer final : public Toolkit::WorldBehaviour
{
public:
    static constexpr float kPulseScaleX = 1.05f;
    static constexpr float kPulseScaleY = 0.95f;
    static constexpr double kPulseDuration = 0.4;

    const float MIN_BUBBLE_DELAY = 2.0f;
    const float MAX_BUBBLE_DELAY = 5.0f;

    /// Puts the sprite and the bubbles on the floor's sorting and mask, and starts the pulse.
    void Init(int32_t sortingLayerId, int orderInLayer, Platform::Render::EMaskInteraction maskInteraction);
    /// Ends the pulse and the bubbles and puts the scale back to 1.
    void Stop();
    /// Lets out bubbles now and again every 2 to 5 s from then on.
    void Bubble();
    void LookAtRight();
    void LookAtLeft();

    Platform::Render::SpriteRenderer* Sprite() const;

    bool IsPulsing() const { return _animTween.IsActive(); }

    bool IsBubbling() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<Platform::Render::SpriteRenderer> _renderer;
    Platform::Ref<Platform::Animation::ParticleSystem> _bubblesParticles;
    Platform::Tween::Tween _animTween;
    Platform::ScheduleHandle _bubbleCoroutine;
};

} // namespace Game
