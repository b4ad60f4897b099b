#pragma once

#include "platform/animation/AnimationState.h"
#include "platform/animation/ParticleEmitter.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace Platform {
class Time;
} // namespace Platform

namespace Platform::Animation {

/// Plays a figure's animations on its object, advanced by the frame loop with the game's
/// time. Fields: "skeleton" (a SkeletonData asset), "animation" and "loop" (played when it
/// wakes), "timeScale". Its events die with the object.
class SkeletonAnimator final : public Component
{
public:
    SkeletonAnimator();

    AnimationState& State() { return _state; }

    void SetSkeleton(const SkeletonData* data) { _state.SetData(data); }

    void Deserialize(const FieldReader& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    AnimationState _state;
    /// Its engine's time, read every frame.
    const Time* _time = nullptr;
    const SkeletonData* _skeleton = nullptr;
    std::string _startAnimation;
    bool _loop = true;
};

/// A particle emitter on an object, advanced with the game's time while it is active and
/// enabled; the ParticleRenderer of the same object draws its live particles. The emitter steps
/// only when its particles are drawn or asked for, then through every frame it missed, one by one
/// (the same particles to the bit while the frames it missed are recent): particles nobody draws
/// cost nothing. Fields: the emitter's settings (ParticleSettings::Read), "seed", "playOnAwake".
class ParticleSystem final : public Component
{
public:
    ParticleSystem();

    ParticleEmitter& Emitter()
    {
        Catch();
        return _emitter;
    }

    void Play()
    {
        Catch();
        _emitter.Play();
    }

    void Stop(bool clear = false)
    {
        Catch();
        _emitter.Stop(clear);
    }

    bool IsPlaying() const
    {
        Catch();
        return _emitter.IsPlaying();
    }

    double Duration() const { return _emitter.Duration(); }

    void Deserialize(const FieldReader& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// Hands the particles to the object's renderer (once one is there).
    void ConnectRenderer();
    /// Steps the emitter through the frames since it last stepped.
    void Catch() const;

    // Caught up by whoever looks, readers included.
    mutable ParticleEmitter _emitter;
    /// The last frame the emitter has stepped through, while the system runs.
    mutable uint64_t _steppedTo = 0;
    bool _running = false;
    bool _playOnAwake = false;
    bool _connected = false;
};

/// Registers "SkeletonData" and the components "SkeletonAnimator" and "ParticleSystem".
void RegisterAnimationTypes(TypeRegistry<DataAsset>& assets, TypeRegistry<Component>& components);

} // namespace Platform::Animation
