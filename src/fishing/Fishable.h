#pragma once

#include "fishing/FishingHook.h"
#include "framework/blocks/IReward.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <memory>

namespace Platform::Animation {
class ParticleSystem;
}

namespace Platform::Render {
class SpriteRenderer;
}

namespace Game {
class FishRenderer;
} // namespace Game

namespace Fishing {

class FishableModel;
class FishablesManager;

/// Something in the sea the hook can catch: its model, the catch it pays (its reward controller,
/// made at spawn) and how it hangs on the hook. A contact of the hook's collider with its trigger
/// while the hook rises hooks it, once. Fields: "_hookedParticles" (an object with a particle
/// system). Main thread only.
class Fishable : public Toolkit::WorldBehaviour, public Platform::Physics::ITriggerHandler2D
{
public:
    /// The spread of the angle a catch settles to, either side of its joint angle.
    static constexpr float kSettleSpread = 6.0f;

    ~Fishable() override;

    FishableModel* Model() const { return _model.Get(); }

    Framework::IRewardController* RewardController() const { return _rewardController.get(); }

    bool IsHooked() const { return _hooked; }

    /// Whether its picture faces left.
    virtual bool IsLookingAtLeft() const = 0;
    /// The body angle, in degrees, at which it hangs from the hook.
    virtual float JointAngle() const = 0;

    /// Keeps the model and the manager and makes the catch's reward controller.
    virtual void Init(FishableModel& model, FishablesManager& manager);
    /// Stops swimming; a turn under way jumps to its end.
    virtual void StopMovement();
    /// Stops every motion and lets go of the hook.
    virtual void Kill();

    /// Thrown off the hook at the end of the trip: it spins, shrinks, fades and falls, then goes.
    void ThrowAway();

    /// Hands the catch over (the rewards screen reads it from the trip); null afterwards.
    std::unique_ptr<Framework::IRewardController> TakeRewardController() { return std::move(_rewardController); }

    void OnTriggerEnter2D(Platform::Physics::BoxCollider2D& other) override;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;
    void OnHookMoveChange(FishingHook::EMovement movement);
    void TurnTo(float angle, double duration, bool settle);

    FishablesManager* Manager() const { return _context; }

    Platform::Tween::Tween _rotateTween;
    Platform::Tween::Tween _moveTween;

private:
    Platform::ComponentRef<Platform::Animation::ParticleSystem> _hookedParticles;
    bool _hooked = false;
    Platform::Ref<FishingHook> _fishingHook;
    Platform::Ref<FishableModel> _model;
    FishablesManager* _context = nullptr;
    std::unique_ptr<Framework::IRewardController> _rewardController;
    Platform::Subscription _hookMoveChange;
};

/// A fish that swims from side to side across the playfield until it is hooked. Its look is the
/// template named after its model, instantiated under it (for a special fish, the fish's own look).
class GameFish final : public Fishable
{
public:
    static constexpr float MIN_CURRENCY_FISH_SPEED = 0.2f;
    static constexpr float MAX_CURRENCY_FISH_SPEED = 0.3f;
    static constexpr double kTurnDuration = 0.15;
    /// The tower's world sprites have four times the fishing scene's pixels per unit; 0.4 makes a
    /// special fish a little bigger than the others.
    static constexpr float kSpecialLookScale = 0.4f;

    bool IsLookingAtLeft() const override;

    float JointAngle() const override { return _jointAngle; }

    float Speed() const { return _speed; }

    Game::FishRenderer* Renderer() const { return _renderer.Get(); }

    void Init(FishableModel& model, FishablesManager& manager) override;
    void StopMovement() override;

    void MoveLeft();
    void MoveRight();
    void GoLeft();
    void GoRight();

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void RendererReady(Game::FishRenderer* renderer);
    void Turn(Game::FishRenderer& renderer, bool toRight);

    Platform::Ref<Game::FishRenderer> _renderer;
    float _jointAngle = -90.0f;
    float _speed = 0.25f;
    bool _specialLook = false;
};

/// A chest lying in the sea; it does not swim.
class GameChest final : public Fishable
{
public:
    bool IsLookingAtLeft() const override { return true; }

    float JointAngle() const override { return 0.0f; }

    void Init(FishableModel& model, FishablesManager& manager) override;
};

} // namespace Fishing
