#include "game/scene/tower/TouchFishEffect.h"

#include "platform/animation/AnimationComponents.h"
#include "platform/io/FieldReader.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/scene/GameObject.h"

namespace Game {

void TouchFishEffect::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Platform::GameObject* object = nullptr;
    if (fields.ReadObject("_particleSystem", object))
    {
        _particleSystemObject = object;
    }
    object = nullptr;
    if (fields.ReadObject("_renderer", object))
    {
        _rendererObject = object;
    }
}

void TouchFishEffect::Awake()
{
    // The named objects are looked up once the whole template exists.
    Platform::GameObject* system = _particleSystemObject ? _particleSystemObject.Get() : &GetGameObject();
    Platform::GameObject* renderer = _rendererObject ? _rendererObject.Get() : &GetGameObject();
    if (system != nullptr)
    {
        _particleSystem = system->GetComponent<Platform::Animation::ParticleSystem>();
    }
    if (renderer != nullptr)
    {
        _renderer = renderer->GetComponent<Platform::Render::ParticleRenderer>();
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
