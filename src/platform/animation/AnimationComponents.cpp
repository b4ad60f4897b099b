#include "platform/animation/AnimationComponents.h"

#include "platform/io/FieldReader.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/IComponentHost.h"
#include "platform/time/Time.h"

#include <cmath>

namespace Platform::Animation {

SkeletonAnimator::SkeletonAnimator()
{
    WantUpdates(kUpdateEveryFrame);
}

void SkeletonAnimator::Deserialize(const FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.ReadAsset("skeleton", _skeleton);
    fields.Read("animation", _startAnimation);
    fields.Read("loop", _loop);
    float scale = _state.TimeScale();
    if (fields.Read("timeScale", scale))
    {
        _state.SetTimeScale(scale);
    }
}

void SkeletonAnimator::Awake()
{
    if (_skeleton != nullptr && _state.Data() != _skeleton)
    {
        _state.SetData(_skeleton);
    }
    if (!_startAnimation.empty() && _state.Data() != nullptr)
    {
        _state.SetAnimation(0, _startAnimation, _loop);
    }
}

void SkeletonAnimator::Update()
{
    _state.Update(Host().GetTime().DeltaTime());
}

ParticleSystem::ParticleSystem()
{
    WantUpdates(kUpdateEveryFrame);
}

void ParticleSystem::Deserialize(const FieldReader& fields)
{
    Component::Deserialize(fields);
    ParticleSettings settings = _emitter.Settings();
    settings.Read(fields);
    int seed = 1;
    fields.Read("seed", seed);
    _pending.clear();
    _emitter = ParticleEmitter(settings, static_cast<uint32_t>(seed));
    fields.Read("playOnAwake", _playOnAwake);
}

void ParticleSystem::Awake()
{
    ConnectRenderer();
    if (_playOnAwake)
    {
        _emitter.Play();
    }
}

void ParticleSystem::Update()
{
    if (!_connected)
    {
        // The renderer may have been added after this system woke.
        ConnectRenderer();
    }
    const double delta = Host().GetTime().DeltaTime();
    if (!std::isfinite(delta) || delta <= 0.0 || (_pending.empty() && !_emitter.IsPlaying()))
    {
        // A step of an emitter at rest changes nothing.
        return;
    }
    if (!_pending.empty() && _pending.back().delta == delta)
    {
        _pending.back().count++;
        return;
    }
    // Frames of changing lengths (a window's) wait in a short list at most.
    if (_pending.size() >= 64)
    {
        Catch();
    }
    _pending.push_back({delta, 1});
}

void ParticleSystem::Catch() const
{
    if (_pending.empty())
    {
        return;
    }
    const std::vector<PendingSteps> pending = std::move(_pending);
    _pending.clear();
    for (const PendingSteps& steps : pending)
    {
        for (uint64_t i = 0; i < steps.count; i++)
        {
            _emitter.Update(steps.delta);
        }
    }
}

void ParticleSystem::ConnectRenderer()
{
    auto* renderer = GetGameObject().GetComponent<Render::ParticleRenderer>();
    if (renderer == nullptr)
    {
        return;
    }
    _connected = true;
    // A destroyed system leaves its renderer nothing to draw.
    renderer->SetSource([system = Ref<ParticleSystem>(this)](std::vector<Render::ParticleSprite>& out) {
        if (!system)
        {
            return;
        }
        system->Catch();
        for (const Particle& particle : system->_emitter.Particles())
        {
            out.push_back({particle.position, particle.size, particle.color, particle.rotation});
        }
    });
}

void RegisterAnimationTypes(TypeRegistry<DataAsset>& assets, TypeRegistry<Component>& components)
{
    assets.Register<SkeletonData>("SkeletonData");
    components.Register<SkeletonAnimator>("SkeletonAnimator");
    components.Register<ParticleSystem>("ParticleSystem");
}

} // namespace Platform::Animation
