/*
 * Wraps a particle system and its renderer, found in two steps: Deserialize reads the named
 * references, then Awake fills those still empty from the effect's own object. The playback
 * methods and the sorting setters go through the private or public getter and do nothing when the
 * component is missing, so an incomplete template gives no ripple instead of a crash.
 */
#include "game/scene/tower/TouchFishEffect.h"

#include "platform/animation/AnimationComponents.h"
#include "platform/io/FieldReader.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/scene/GameObject.h"

namespace Game {

void TouchFishEffect::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _particleSystem.Read(fields, "_particleSystem");
    _renderer.Read(fields, "_renderer");
}

void TouchFishEffect::Awake()
{
    // Without a named object the effect's own object holds the part.
    if (!_particleSystem)
    {
        _particleSystem = GetGameObject().GetComponent<Platform::Animation::ParticleSystem>();
    }
    // Each part falls back separately, so a template may name one and leave the other to this
    // object.
    if (!_renderer)
    {
        _renderer = GetGameObject().GetComponent<Platform::Render::ParticleRenderer>();
    }
}

Platform::Animation::ParticleSystem* TouchFishEffect::ParticleSystem() const
{
    return _particleSystem.Get();
}

Platform::Render::ParticleRenderer* TouchFishEffect::Renderer() const
{
    return _renderer.Get();
}

bool TouchFishEffect::IsPlaying() const
{
    const Platform::Animation::ParticleSystem* system = ParticleSystem();
    // A missing particle system counts as not playing.
    return system != nullptr && system->IsPlaying();
}

void TouchFishEffect::Play()
{
    if (Platform::Animation::ParticleSystem* system = ParticleSystem())
    {
        system->Play();
    }
}

void TouchFishEffect::Stop()
{
    if (Platform::Animation::ParticleSystem* system = ParticleSystem())
    {
        system->Stop(true);
    }
}

void TouchFishEffect::SetSortingLayerId(int32_t layer)
{
    if (Platform::Render::ParticleRenderer* renderer = Renderer())
    {
        renderer->SetSortingLayerId(layer);
    }
}

void TouchFishEffect::SetSortingOrder(int order)
{
    if (Platform::Render::ParticleRenderer* renderer = Renderer())
    {
        renderer->SetSortingOrder(order);
    }
}

} // namespace Game
