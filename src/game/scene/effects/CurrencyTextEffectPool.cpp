/*
 * Shows an amount text taken from the pool and wires its end, so that the effect goes back to the
 * pool first and the caller's callback runs after.
 */
#include "game/scene/effects/CurrencyTextEffectPool.h"

namespace Game {

CurrencyTextEffect* CurrencyTextEffectPool::Activate(
    const std::string& currencyText, const std::string& material, Platform::Transform* parent,
    Platform::Vector3 localPosition, bool controlsScreenLimits, std::function<void(CurrencyTextEffect&)> onComplete)
{
    CurrencyTextEffect* effect = PickFromPoolAndSetInWorld(parent, localPosition, false);
    if (effect == nullptr)
    {
        return nullptr;
    }
    // The rise ends later, when the pool or the effect may be gone, so the callback holds checked
    // references and no bare pointers.
    Platform::Ref<CurrencyTextEffectPool> self(this);
    Platform::Ref<CurrencyTextEffect> effectRef(effect);
    effect->Play(currencyText, material, controlsScreenLimits, [self, effectRef, onComplete = std::move(onComplete)]() {
        CurrencyTextEffect* done = effectRef.Get();
        if (done == nullptr)
        {
            return;
        }
        if (CurrencyTextEffectPool* pool = self.Get())
        {
            pool->ReturnToPool(*done);
        }
        if (onComplete)
        {
            onComplete(*done);
        }
    });
    return effect;
}

} // namespace Game
