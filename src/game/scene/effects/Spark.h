#pragma once

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRef.h"
#include "toolkit/effects/Twinkle.h"

#include <functional>

namespace Game {

/// A sparkle that flashes at random points of a sprite, sleeping a random time between flashes.
/// Fields: those of the twinkle and "_renderer" (the sparkle sprite, a child object). Main thread
/// only.
class Spark final : public Toolkit::Twinkle<Toolkit::WorldBehaviour>
{
public:
    /// Starts flashing on `parentRenderer`: at once with a chance of 0.1, else after a sleep.
    void Play(Platform::Render::SpriteRenderer* parentRenderer);

    /// During a sleep: cancels it and calls `onComplete` at once. During a flash: `onComplete`
    /// runs when the flash ends, and no other flash follows.
    void Stop(std::function<void()> onComplete)
    {
        Twinkle<Toolkit::WorldBehaviour>::Stop(false, std::move(onComplete));
    }

    void SetRenderer(Platform::Render::SpriteRenderer* renderer) { _renderer = renderer; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    Platform::Transform* SparkleTransform() override;
    float SparkleAlpha() override;
    void SetSparkleAlpha(float alpha) override;
    void BeforeFlash() override;

private:
    Platform::ComponentRef<Platform::Render::SpriteRenderer> _renderer;
    Platform::Ref<Platform::Render::SpriteRenderer> _parentRenderer;
};

} // namespace Game
