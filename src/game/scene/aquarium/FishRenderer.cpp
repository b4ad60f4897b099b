/*
 * Runs a fish's two idle motions independently: an endless scale tween on the sprite, and a bubble
 * burst that schedules its own successor. Awake looks up the sprite and the particle system among
 * the children, so Init has to come after it to reach them; either may be absent and is then
 * skipped. Stop and OnDestroy both end the two motions, but only Stop puts the scale back.
 */
#include "game/scene/aquarium/FishRenderer.h"

#include "framework/rewards/RandomHelper.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/app/Engine.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenTargets.h"

namespace Game {

using Platform::Engine;
using Platform::Render::SpriteRenderer;

void FishRenderer::Awake()
{
    _renderer = GetGameObject().GetComponentInChildren<SpriteRenderer>();
    _bubblesParticles = GetGameObject().GetComponentInChildren<Platform::Animation::ParticleSystem>();
}

void FishRenderer::OnDestroy()
{
    // The scheduler belongs to the engine, so it can only be asked while an engine still exists.
    if (Engine::HasCurrent())
    {
        Engine::Current().GetScheduler().Cancel(_bubbleCoroutine);
    }
    _animTween.Kill();
}

SpriteRenderer* FishRenderer::Sprite() const
{
    return _renderer.Get();
}

bool FishRenderer::IsBubbling() const
{
    return Engine::Current().GetScheduler().IsPending(_bubbleCoroutine);
}

void FishRenderer::Init(int32_t sortingLayerId, int orderInLayer, Platform::Render::EMaskInteraction maskInteraction)
{
    if (auto* sprite = _renderer.Get())
    {
        sprite->SetSortingLayerId(sortingLayerId);
        sprite->SetSortingOrder(orderInLayer);
        sprite->SetMaskInteraction(maskInteraction);
    }
    if (auto* particles = _bubblesParticles.Get())
    {
        if (auto* drawn = particles->GetGameObject().GetComponent<Platform::Render::ParticleRenderer>())
        {
            drawn->SetSortingLayerId(sortingLayerId);
            drawn->SetSortingOrder(orderInLayer);
            drawn->SetMaskInteraction(maskInteraction);
        }
    }
    // A repeated Init replaces the running pulse; otherwise two endless tweens would drive the
    // same scale.
    _animTween.Kill();
    // Without a sprite the object's own transform pulses instead. One leg to 1.05 by 0.95 takes
    // 0.4 s and the yoyo brings it back in another 0.4 s, so a full cycle lasts 0.8 s.
    Platform::Transform& pulsed = _renderer ? _renderer->GetTransform() : Transform();
    _animTween = Platform::Tween::DoScale(pulsed, Platform::Vector3{kPulseScaleX, kPulseScaleY, 1.0f}, kPulseDuration);
    _animTween.SetEase(Platform::Tween::EEase::InOutSine).SetLoops(-1, Platform::Tween::ELoopType::Yoyo);
    // Nothing but drawing looks at the pulse: a frame nobody draws does not step it.
    pulsed.Host().GetTweens().StepWhenDrawn(_animTween);
}

void FishRenderer::Stop()
{
    _animTween.Kill();
    Engine::Current().GetScheduler().Cancel(_bubbleCoroutine);
    // The pulse may be cut off in mid-swing, so the scale is reset by hand, on the same transform
    // that Init chose.
    Platform::Transform& pulsed = _renderer ? _renderer->GetTransform() : Transform();
    pulsed.SetLocalScale({1.0f, 1.0f, 1.0f});
}

void FishRenderer::Bubble()
{
    Platform::Scheduler& scheduler = Engine::Current().GetScheduler();
    // Drops the burst still waiting, so that a call from outside restarts the wait and does not
    // start a second chain beside the first.
    scheduler.Cancel(_bubbleCoroutine);
    if (auto* particles = _bubblesParticles.Get())
    {
        particles->Play();
    }
    const float delay = Framework::RandomHelper::Range(MIN_BUBBLE_DELAY, MAX_BUBBLE_DELAY);
    _bubbleCoroutine = scheduler.Delay(
        delay, [this]() { Bubble(); }, this);
}

void FishRenderer::LookAtRight()
{
    if (auto* sprite = _renderer.Get())
    {
        sprite->SetFlipX(true);
    }
}

void FishRenderer::LookAtLeft()
{
    if (auto* sprite = _renderer.Get())
    {
        sprite->SetFlipX(false);
    }
}

} // namespace Game
