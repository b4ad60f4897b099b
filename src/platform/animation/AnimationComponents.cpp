/*
 * Ties the animation state and the particle emitter to the life of a scene object.
 * SkeletonAnimator pushes each frame's delta into its AnimationState, while ParticleSystem takes
 * its steps from the frame log of Time at the moment someone looks. Drawing is a pull: the
 * callback given to the renderer first catches the emitter up and then copies its particles out.
 */
#include "platform/animation/AnimationComponents.h"

#include "platform/io/FieldReader.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/IComponentHost.h"
#include "platform/time/Time.h"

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
    _time = &Host().GetTime();
    // SetData clears every track, so it is left out when the state already holds this skeleton.
    // When no skeleton was read, a figure given through SetSkeleton stays and can still play the
    // start animation.
    if (_skeleton != nullptr && _state.Data() != _skeleton)
    {
        _state.SetData(_skeleton);
    }
    if (!_startAnimation.empty() && _state.Data() != nullptr)
    {
        _state.SetAnimation(0, _startAnimation, _loop);
    }
}

void SkeletonAnimator::OnEnable()
{
    WakeUpdates();
}

void SkeletonAnimator::OnDisable()
{
    // A figure put away (a walker back in its pool) costs its frames nothing until it comes back.
    SleepUpdates();
}

void SkeletonAnimator::Update()
{
    if (_time == nullptr)
    {
        _time = &Host().GetTime();
    }
    _state.Update(_time->DeltaTime());
}

ParticleSystem::ParticleSystem()
{
    // Only until the renderer is found: the steps come from the frames' log, not from updates.
    WantUpdates(kUpdateEveryFrame);
}

void ParticleSystem::Deserialize(const FieldReader& fields)
{
    Component::Deserialize(fields);
    ParticleSettings settings = _emitter.Settings();
    settings.Read(fields);
    int seed = 1;
    fields.Read("seed", seed);
    // The seed goes in through the constructor, so the emitter is replaced as a whole, and
    // particles or playback it already had are gone.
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

void ParticleSystem::OnEnable()
{
    // Counting restarts at the current frame: a system disabled at frame 100 and enabled at 150
    // never steps through the 50 frames between.
    _steppedTo = Host().GetTime().FrameCount();
    _running = true;
}

void ParticleSystem::OnDisable()
{
    // This must come before _running is cleared, because Catch returns at once when it is false
    // and the last active frames would be lost.
    Catch();
    _running = false;
}

void ParticleSystem::Update()
{
    if (!_connected)
    {
        // The renderer may have been added after this system woke.
        ConnectRenderer();
    }
    if (_connected)
    {
        StopUpdates();
    }
}

void ParticleSystem::Catch() const
{
    if (!_running)
    {
        return;
    }
    const Time& time = Host().GetTime();
    if (_emitter.IsPlaying())
    {
        time.ForEachStepSince(_steppedTo, [this](double delta) { _emitter.Update(delta); });
    }
    // An emitter at rest stays so, whatever the frames were.
    _steppedTo = time.FrameCount();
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
