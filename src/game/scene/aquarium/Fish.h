#pragma once

#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <functional>

namespace Economy::Generators {
class FishModel;
}

namespace Game {

class FishAI;
class FishRenderer;
class FishSpawner;

/// One fish of a tank: where it stands, how it moves, and the effects of its arrival and growth.
/// It swims in the local space of its floor panel, inside a fixed box that runs from -0.24 to
/// 0.75 across and from 0 to 0.45 up.
class Fish final : public Toolkit::WorldBehaviour
{
public:
    static constexpr float X_MIN = -0.24f;
    static constexpr float X_MAX = 0.75f;
    static constexpr float Y_MIN = 0.0f;
    static constexpr float Y_MAX = 0.45f;
    /// Wandering and fleeing speeds, units per second.
    static constexpr float kMoveSpeedMin = 0.2f;
    static constexpr float kMoveSpeedMax = 0.3f;
    static constexpr float kRunSpeedMin = 0.6f;
    static constexpr float kRunSpeedMax = 0.8f;
    /// How much a fish grows on each step beyond its tank's list of fishes.
    static constexpr float kGrowthStep = 0.1f;
    /// A fish model's look is the template named after the model with this suffix.
    static constexpr const char* kRendererSuffix = "Renderer";
    /// The particle template played when a fish arrives or grows.
    static constexpr const char* kNewFishEffect = "NewFishEffect";

    /// Local depth of a fish of that priority: higher priorities stand nearer the camera.
    static float Depth(int priority) { return 5.0f - 0.01f * static_cast<float>(priority); }

    /// Creates the fish's look from the model's renderer template (on a later frame), places
    /// it at random in the box and starts it swimming, after its arrival effect when asked; the
    /// effect waits while a screen is open, and the fish stays hidden until then.
    void Init(FishSpawner& context, const Economy::Generators::FishModel& model, int priority, bool spawnEffects);
    /// The fish grows by 0.1; with effects the growth is announced (once no screen is open).
    void LevelUp(bool spawnEffects);
    /// A wandering move to a local position at 0.2 to 0.3 units per second.
    Platform::Tween::Tween MoveTo(Platform::Vector3 endPosition, std::function<void()> onComplete);
    /// A dash to a local position at 0.6 to 0.8 units per second.
    Platform::Tween::Tween RunTo(Platform::Vector3 endPosition, std::function<void()> onComplete);
    void Bubble();
    /// Plays the arrival effect; `onEnd` runs once the effect's particles have played.
    void PlaySpawnEffects(std::function<void()> onEnd);
    void PlayLevelUpEffects();

    FishSpawner* Context() const { return _context.Get(); }

    const Economy::Generators::FishModel* Model() const { return _model; }

    FishRenderer* Renderer() const { return _renderer.Get(); }

    FishAI* AI() const;

    int Priority() const { return _priority; }

private:
    Platform::Tween::Tween MoveWithSpeed(
        Platform::Vector3 endPosition, float speed, Platform::Tween::EEase ease, std::function<void()> onComplete);
    void OnRendererReady(FishRenderer* renderer, bool spawnEffects);
    void PlayEffect(std::function<void()> onEnd);
    void SetUpRenderer();
    void StartAI();

    Platform::Ref<FishSpawner> _context;
    const Economy::Generators::FishModel* _model = nullptr;
    Platform::Ref<FishRenderer> _renderer;
    int _priority = 0;
};

} // namespace Game
