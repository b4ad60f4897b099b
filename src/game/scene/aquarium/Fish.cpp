/*
 * Places one fish in its tank, moves it and plays the particle effects of its arrival and growth.
 * Init() requests the renderer, and OnRendererReady() then positions the fish, sets its drawing
 * order and starts FishAI, either at once or after the arrival effect. From then on FishAI steers
 * it through MoveTo() and RunTo(), which differ only in speed range and easing. Template callbacks
 * hold a Ref to the fish, because it may be destroyed before they run.
 */
#include "game/scene/aquarium/Fish.h"

#include "economy/generators/FishModel.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/rewards/RandomHelper.h"
#include "game/scene/aquarium/FishAI.h"
#include "game/scene/aquarium/FishRenderer.h"
#include "game/scene/aquarium/FishSpawner.h"
#include "game/scene/aquarium/IFishTankPanel.h"
#include "game/scene/aquarium/ScreenGate.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/app/Engine.h"
#include "platform/tween/TweenTargets.h"

#include <cmath>
#include <utility>

namespace Game {

using Framework::AssetsHelper;
using Framework::RandomHelper;
using Platform::Vector3;

FishAI* Fish::AI() const
{
    // Looked up on each call and null when the object has no FishAI; StartAI() then leaves the
    // fish where it was placed.
    return GetGameObject().GetComponent<FishAI>();
}

void Fish::Init(FishSpawner& context, const Economy::Generators::FishModel& model, int priority, bool spawnEffects)
{
    _context = &context;
    // A plain pointer, unlike the Ref kept for the spawner, so the model must outlive the fish.
    _model = &model;
    _priority = priority;
    Platform::Ref<Fish> self(this);
    AssetsHelper::Instantiate<FishRenderer>(
        model.Key() + kRendererSuffix, Transform(), [self, spawnEffects](FishRenderer* renderer) {
            // If the template gives no renderer, the fish is neither placed nor started.
            if (Fish* fish = self.Get(); fish != nullptr && renderer != nullptr)
            {
                fish->OnRendererReady(renderer, spawnEffects);
            }
        });
}

void Fish::OnRendererReady(FishRenderer* renderer, bool spawnEffects)
{
    _renderer = renderer;
    renderer->GetTransform().SetLocalPosition({});
    // Depth comes from the priority: priority 3 gives 5.0 - 0.03 = 4.97, so fishes of different
    // priority do not share a plane.
    Transform().SetLocalPosition(
        {RandomHelper::Range(X_MIN, X_MAX), RandomHelper::Range(Y_MIN, Y_MAX), Depth(_priority)});
    if (!spawnEffects)
    {
        SetUpRenderer();
        StartAI();
        return;
    }
    if (ScreenGate::AnyScreenOpen())
    {
        // Hidden before the wait begins, so the fish does not show without its effect; the
        // callback below makes it visible again.
        GetGameObject().SetActive(false);
    }
    ScreenGate::WhenNoScreenOpen(*this, [this]() {
        GetGameObject().SetActive(true);
        SetUpRenderer();
        // The AI starts only when the effect ends, so the fish stays in place while it plays.
        PlaySpawnEffects([this]() { StartAI(); });
    });
}

void Fish::SetUpRenderer()
{
    FishRenderer* renderer = _renderer.Get();
    if (renderer == nullptr)
    {
        return;
    }
    // Layer and order stay 0 when the spawner is gone or has no panel.
    int32_t layer = 0;
    int order = 0;
    if (FishSpawner* context = _context.Get(); context != nullptr && context->GeneratorPanel() != nullptr)
    {
        layer = context->GeneratorPanel()->SortingLayerId();
        order = context->GeneratorPanel()->SortingOrder();
    }
    renderer->Init(layer, order, Platform::Render::EMaskInteraction::VisibleInsideMask);
}

void Fish::StartAI()
{
    if (FishAI* ai = AI())
    {
        ai->Init(*this);
    }
}

void Fish::LevelUp(bool spawnEffects)
{
    const Vector3 scale = Transform().LocalScale();
    // Growth is added to the current scale, so a fish at 1.0 stands at 1.2 after two calls. It
    // applies at once, even while a screen is open; only the effect waits.
    Transform().SetLocalScale({scale.x + kGrowthStep, scale.y + kGrowthStep, 1.0f});
    if (spawnEffects)
    {
        ScreenGate::WhenNoScreenOpen(*this, [this]() { PlayLevelUpEffects(); });
    }
}

Platform::Tween::Tween Fish::MoveTo(Vector3 endPosition, std::function<void()> onComplete)
{
    return MoveWithSpeed(
        endPosition,
        RandomHelper::Range(kMoveSpeedMin, kMoveSpeedMax),
        Platform::Tween::EEase::InOutQuad,
        std::move(onComplete));
}

Platform::Tween::Tween Fish::RunTo(Vector3 endPosition, std::function<void()> onComplete)
{
    return MoveWithSpeed(
        endPosition,
        RandomHelper::Range(kRunSpeedMin, kRunSpeedMax),
        Platform::Tween::EEase::OutFlash,
        std::move(onComplete));
}

// The duration is the distance divided by the speed, so speed must be above zero. A move from (0,
// 0) to (0.3, 0.4) at equal depth covers 0.5 units and at 0.25 units per second takes 2 seconds.
// Easing varies the pace along the way, which makes the speed an average.
Platform::Tween::Tween
Fish::MoveWithSpeed(Vector3 endPosition, float speed, Platform::Tween::EEase ease, std::function<void()> onComplete)
{
    const Vector3 start = Transform().LocalPosition();
    if (FishRenderer* renderer = _renderer.Get())
    {
        // A move with no change in x takes the else branch and turns the fish left.
        if (endPosition.x > start.x)
        {
            renderer->LookAtRight();
        }
        else
        {
            renderer->LookAtLeft();
        }
    }
    const float dx = endPosition.x - start.x;
    const float dy = endPosition.y - start.y;
    const float dz = endPosition.z - start.z;
    const double duration = std::sqrt(dx * dx + dy * dy + dz * dz) / speed;
    Platform::Tween::Tween move = Platform::Tween::DoLocalMove(Transform(), endPosition, duration);
    move.SetEase(ease);
    // Only drawing and taps look at a fish halfway; they bring it up to date first.
    Transform().Host().GetTweens().SetValuesWhenDrawn(move);
    if (onComplete)
    {
        move.OnComplete(std::move(onComplete));
    }
    return move;
}

void Fish::Bubble()
{
    if (FishRenderer* renderer = _renderer.Get())
    {
        renderer->Bubble();
    }
}

void Fish::PlaySpawnEffects(std::function<void()> onEnd)
{
    PlayEffect(std::move(onEnd));
}

void Fish::PlayLevelUpEffects()
{
    PlayEffect(nullptr);
}

// Shared by arrival and growth. If the fish is gone when the template arrives, the callback
// returns early and onEnd does not run.
void Fish::PlayEffect(std::function<void()> onEnd)
{
    Platform::Ref<Fish> self(this);
    AssetsHelper::Instantiate<Platform::Animation::ParticleSystem>(
        kNewFishEffect, Transform(), [self, onEnd = std::move(onEnd)](Platform::Animation::ParticleSystem* effect) {
            Fish* fish = self.Get();
            if (fish == nullptr)
            {
                return;
            }
            // A missing effect must not keep the fish from swimming.
            const double duration = effect != nullptr ? effect->Duration() : 0.0;
            // The Ref is empty for a missing effect and for one destroyed in the meantime, so
            // end() destroys only an effect that still exists, while onEnd runs in either case.
            Platform::Ref<Platform::Animation::ParticleSystem> played(effect);
            auto end = [played, onEnd]() {
                if (auto* done = played.Get())
                {
                    Platform::Engine::Current().Destroy(done->GetGameObject());
                }
                if (onEnd)
                {
                    onEnd();
                }
            };
            // Covers a missing effect as well as one of zero length: end() runs at once instead of
            // being scheduled.
            if (duration <= 0.0)
            {
                end();
                return;
            }
            Platform::Engine::Current().GetScheduler().Delay(duration, end, fish);
        });
}

} // namespace Game
