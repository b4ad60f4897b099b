#pragma once

#include "game/scene/effects/CurrencyTextEffect.h"
#include "toolkit/pools/ObjectPool.h"

#include <functional>
#include <string>

namespace Game {

/// The pool of floating amount texts. Main thread only.
class CurrencyTextEffectPool final : public Toolkit::UiObjectPool<CurrencyTextEffect>
{
public:
    /// Shows an amount text under `parent` at `localPosition`; once its rise ends it goes back to
    /// the pool and `onComplete(effect)` runs. Null (and no callback) when the pool is exhausted.
    CurrencyTextEffect* Activate(
        const std::string& currencyText, const std::string& material, Platform::Transform* parent,
        Platform::Vector3 localPosition, bool controlsScreenLimits,
        std::function<void(CurrencyTextEffect&)> onComplete = {});
};

} // namespace Game
