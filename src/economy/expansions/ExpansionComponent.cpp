/*
 * Shows or hides a decoration and fades a flash over it when it newly appears. The flash takes two
 * calls in order: PrepareExpand activates a hidden object at full flash, then Expand starts a
 * per-frame callback that lowers the amount to 0. An object already showing is not prepared, so it
 * stays as it is without flashing.
 */
#include "economy/expansions/ExpansionComponent.h"

#include "platform/app/Engine.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

namespace Economy::Expansions {

float ExpansionComponent::EaseInOut(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    // Two parabolas meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    if (t < 0.5f)
    {
        return 2.0f * t * t;
    }
    const float u = -2.0f * t + 2.0f;
    return 1.0f - u * u / 2.0f;
}

void ExpansionComponent::ApplyFlash()
{
    // The decoration's sprite shows the flash through its material.
    if (auto* renderer = GetGameObject().GetComponent<Platform::Render::SpriteRenderer>())
    {
        renderer->SetMaterialFloat(Platform::Render::SpriteRenderer::kFlashAmount, _flashAmount);
    }
}

void ExpansionComponent::SetVisible(bool visible)
{
    GetGameObject().SetActive(visible);
}

void ExpansionComponent::PrepareExpand()
{
    if (GetGameObject().ActiveSelf())
    {
        return;
    }
    GetGameObject().SetActive(true);
    _flashAmount = 1.0f;
    ApplyFlash();
    _readyToExpand = true;
}

void ExpansionComponent::Expand()
{
    if (!_readyToExpand)
    {
        return;
    }
    _readyToExpand = false;
    _expanding = true;
    _elapsed = 0.0;
    auto& engine = Platform::Engine::Current();
    // Cancels a fade still running, so that two callbacks never advance `_elapsed` together.
    engine.GetScheduler().Cancel(_animation);
    _animation = engine.GetScheduler().EveryFrame(
        [this]() {
            _elapsed += Platform::Engine::Current().GetTime().DeltaTime();
            // The cap makes the last step land on t = 1 exactly, whatever the frame length, which
            // leaves the flash at 0 and makes the callback return false.
            const float t = static_cast<float>(std::min(_elapsed / kFlashSeconds, 1.0));
            _flashAmount = 1.0f - EaseInOut(t);
            ApplyFlash();
            _expanding = t < 1.0f;
            return _expanding;
        },
        this);
}

} // namespace Economy::Expansions
