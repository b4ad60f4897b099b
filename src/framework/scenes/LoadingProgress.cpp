/*
 * Maps the two loading phases onto one scale: half a scene load gives 0.125, and step 3 of 4 in
 * the chain gives 0.8125.
 */
#include "framework/scenes/LoadingProgress.h"

#include <algorithm>
#include <cmath>

namespace Framework {

float LoadingProgress::OfSceneLoad(float progress)
{
    if (!std::isfinite(progress))
    {
        return 0.0f;
    }
    return kSceneShare * std::clamp(progress, 0.0f, 1.0f);
}

float LoadingProgress::OfLoadChain(int step, int total)
{
    if (total <= 0)
    {
        // An empty chain stays at the scene's share, avoiding a division by zero.
        return kSceneShare;
    }
    const float done = static_cast<float>(std::clamp(step, 0, total)) / static_cast<float>(total);
    return kSceneShare + (1.0f - kSceneShare) * done;
}

} // namespace Framework
