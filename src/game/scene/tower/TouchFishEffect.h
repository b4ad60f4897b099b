#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"

#include <cstdint>

namespace Platform::Animation {
class ParticleSystem;
}

namespace Platform::Render {
class ParticleRenderer;
}

namespace Game {

/// The ripple of a touched tank: a short particle burst on the water where the finger came down.
/// Fields: "_particleSystem", "_renderer" (objects of its template; its own object's components
/// when not named). Main thread only.
class TouchFishEffect final : public Platform::Component
{
public:
    bool IsPlaying() const;
    void Play();
    /// Stops the ripple and clears what it still showed.
    void Stop();
    void SetSortingLayerId(int32_t layer);
    void SetSortingOrder(int order);

    Platform::Render::ParticleRenderer* Renderer() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;

private:
    Platform::Animation::ParticleSystem* ParticleSystem() const;

    Platform::ComponentRef<Platform::Animation::ParticleSystem> _particleSystem;
    Platform::ComponentRef<Platform::Render::ParticleRenderer> _renderer;
};

} // namespace Game
