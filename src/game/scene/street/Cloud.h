#pragma once

#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Platform::Render {
class SpriteRenderer;
}

namespace Game {

class CloudsManager;

/// One cloud drifting across the sky behind the tower, in the location's cloud colour.
class Cloud final : public Toolkit::WorldBehaviour
{
public:
    /// Seconds per unit of drift: 0.04 units per second.
    static constexpr float kSecondsPerUnit = 25.0f;

    /// Gives the cloud a random size, the location's tint, and sends it to world x `endPositionX`;
    /// on arrival it goes back to the manager's pool.
    void Init(CloudsManager& manager, float endPositionX);

    Platform::Render::SpriteRenderer* Renderer() const { return _renderer.Get(); }

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::Transform> _rendererTransform;
    Platform::Ref<Platform::Render::SpriteRenderer> _renderer;
    Platform::Tween::Tween _drift;
};

} // namespace Game
