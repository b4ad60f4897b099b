#pragma once

#include "platform/animation/AnimationState.h"
#include "platform/animation/ParticleEmitter.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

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
    void Update() override;

private:
    AnimationState _state;
    const SkeletonData* _skeleton = nullptr;
    std::string _startAnimation;
    bool _loop = true;
};

/// A particle emitter on an object, advanced by the frame loop with the game's time; the
/// ParticleRenderer of the same object draws its live particles. The frames' steps wait until the
/// particles are drawn or asked for, and run then, one by one as they came (the same particles to
/// the bit): particles nobody draws cost nothing. Fields: the emitter's settings
/// (ParticleSettings::Read), "seed", "playOnAwake".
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
    void Update() override;

private:
    /// Hands the particles to the object's renderer (once one is there).
    void ConnectRenderer();
    /// Runs the steps that wait.
    void Catch() const;

    /// Steps of the frame loop not run yet: `count` steps of `delta` seconds.
    struct PendingSteps
    {
        double delta = 0.0;
        uint64_t count = 0;
    };

    // Caught up by whoever looks, readers included.
    mutable ParticleEmitter _emitter;
    mutable std::vector<PendingSteps> _pending;
    bool _playOnAwake = false;
    bool _connected = false;
};

/// Registers "SkeletonData" and the components "SkeletonAnimator" and "ParticleSystem".
void RegisterAnimationTypes(TypeRegistry<DataAsset>& assets, TypeRegistry<Component>& components);

} // namespace Platform::Animation
