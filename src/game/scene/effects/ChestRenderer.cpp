/*
 * Styles the first sprite found on the object or its children and runs an endless scale tween on
 * the object itself, so that a chest without a sprite still pulses until Stop.
 */
#include "game/scene/effects/ChestRenderer.h"

#include "framework/rewards/RandomHelper.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenTargets.h"

namespace Game {

void ChestRenderer::Init(int32_t sortingLayerId, int orderInLayer, Platform::Render::EMaskInteraction maskInteraction)
{
    if (auto* renderer = GetGameObject().GetComponentInChildren<Platform::Render::SpriteRenderer>())
    {
        renderer->SetSortingLayerId(sortingLayerId);
        renderer->SetSortingOrder(orderInLayer);
        renderer->SetMaskInteraction(maskInteraction);
        // Turning half a turn about the vertical axis shows the chest's mirror image.
        _mirrored = Framework::RandomHelper::Range(0.0f, 1.0f) < 0.5f;
        renderer->SetFlipX(_mirrored);
    }
    // Without this, a second Init would leave two tweens writing the same scale.
    _animTween.Kill();
    _animTween = Platform::Tween::DoScale(Transform(), Platform::Vector3{1.2f, 0.9f, 1.0f}, kPulseDuration)
                     .SetEase(Platform::Tween::EEase::InOutSine)
                     .SetLoops(-1, Platform::Tween::ELoopType::Yoyo);
}

void ChestRenderer::Stop()
{
    _animTween.Kill();
    // Its place is the parent's origin, whatever local position it had before.
    Transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

} // namespace Game
