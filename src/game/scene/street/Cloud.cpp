/*
 * Sends a pooled cloud on one straight drift. Each `Init` gives it a new size and tint, switches
 * it on and starts a linear move to the end position, whose completion hands it back to the
 * manager for the next use.
 */
#include "game/scene/street/Cloud.h"

#include "framework/rewards/RandomHelper.h"
#include "game/scene/street/CloudsManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/IComponentHost.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"

#include <cmath>

namespace Game {

void Cloud::Awake()
{
    _renderer = GetGameObject().GetComponentInChildren<Platform::Render::SpriteRenderer>();
    _rendererTransform = _renderer ? &_renderer->GetTransform() : &Transform();
}

void Cloud::Init(CloudsManager& manager, float endPositionX)
{
    const float s = Framework::RandomHelper::Range(0.5f, 0.9f);
    const float t = Framework::RandomHelper::Range(-0.15f, 0.15f);
    if (auto* transform = _rendererTransform.Get())
    {
        // Width lies between 0.5 and 0.9; height differs from it by up to 0.15, so it can range
        // from 0.35 to 1.05.
        transform->SetLocalScale({s, s + t, 1.0f});
    }
    if (auto* renderer = _renderer.Get())
    {
        renderer->SetColor(manager.CloudsColor());
    }
    GetGameObject().SetActive(true);
    const Platform::Vector3 start = Transform().Position();
    // Ten units take 250 s; a cloud already past the end gets 0 rather than a negative time.
    const double duration = std::max(0.0f, (endPositionX - start.x) * kSecondsPerUnit);
    _drift.Kill();
    Platform::Ref<CloudsManager> owner(&manager);
    _drift = Platform::Tween::DoMove(Transform(), {endPositionX, start.y, start.z}, duration);
    // Only drawing looks at a cloud halfway.
    Transform().Host().GetTweens().SetValuesWhenDrawn(_drift);
    _drift.SetEase(Platform::Tween::EEase::Linear).OnComplete([this, owner]() {
        // The manager may be destroyed during a long drift; the cloud then just switches itself
        // off.
        if (CloudsManager* pool = owner.Get())
        {
            pool->ReturnToPool(*this);
        }
        else
        {
            GetGameObject().SetActive(false);
        }
    });
}

} // namespace Game
