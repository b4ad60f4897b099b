#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Transform.h"
#include "toolkit/behaviours/Behaviours.h"

#include <cstdint>
#include <vector>

namespace Platform::Animation {
class SkeletonAnimator;
}

namespace Platform::Render {
class SpriteRenderer;
}

namespace Game {

/// A walker as drawn: the figure of its skeleton animator ("idle" and "walking"), one sprite per
/// part, posed for every drawn frame. The figure's art faces left.
class CharacterRenderer final : public Toolkit::WorldBehaviour
{
public:
    CharacterRenderer();

    /// The animation runs ten times the walking speed.
    void SetSpeed(float speed);
    void SetScale(Platform::Vector3 scale);
    void SetSortingLayer(int32_t sortingLayerId, int sortingOrderInLayer);
    void SetSortingLayer(int32_t sortingLayerId);

    void LookAtLeft() { _facingRight = false; }

    void LookAtRight() { _facingRight = true; }

    void Idle();
    void WalkToLeft();
    void WalkToRight();

    bool FacingRight() const { return _facingRight; }

    float TimeScale() const;
    /// The name of the animation on track 0; empty when none.
    const char* Playing() const;

    const std::vector<Platform::Ref<Platform::Render::SpriteRenderer>>& Parts() const { return _parts; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildParts();
    /// Puts the parts where the animation has them now; `always`: even when done this frame or
    /// out of every camera's sight.
    void Pose(bool always);
    /// Whether the figure may be seen: its reach about its feet, doubled, overlaps a camera's view.
    bool InSight() const;
    /// How far the parts reach from the figure's feet in the world, as posed now.
    void MeasureReach();

    Platform::Ref<Platform::Animation::SkeletonAnimator> _animation;
    std::vector<Platform::Ref<Platform::Render::SpriteRenderer>> _parts;
    bool _facingRight = false;
    /// Some animation steps a part from sprite to sprite (else the parts keep their setup sprites).
    bool _swapsSprites = false;
    uint64_t _posedFrame = 0;
    /// World units the parts reach from the figure's feet (0 until measured with sprites drawn).
    float _reach = 0.0f;
    uint64_t _measuredFrame = 0;
    Platform::Subscription _prepare;
};

} // namespace Game
