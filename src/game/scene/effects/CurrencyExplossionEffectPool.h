#pragma once

#include "game/scene/effects/CurrencyExplossionEffect.h"
#include "platform/scene/ComponentRef.h"
#include "toolkit/pools/ObjectPool.h"

#include <functional>

namespace Services::Audio {
class AudioEvent;
}

namespace Game {

/// The pool of coins that fly into one HUD counter. Fields: those of the pool, "_currencyDestiny"
/// (the counter's rectangle object the coins fly to), "_maxObjects" (30: the most coins of one
/// burst), "_explossionSoundEvent". Main thread only.
class CurrencyExplossionEffectPool final : public Toolkit::WorldObjectPool<CurrencyExplossionEffect>
{
public:
    static constexpr int kDefaultMaxObjects = 30;

    /// Bursts min(currency, 30) whole coins from `worldPosition` into the counter, each placed under
    /// `parent`. `onComplete` is called exactly once: when the last coin created has landed or been
    /// destroyed on the way (then in the next frame), or at once when no coin flies (less than one
    /// coin's worth, or no free coin in the pool).
    void Activate(
        double currency, Platform::Transform* parent, Platform::Vector3 worldPosition,
        std::function<void()> onComplete);

    /// How many coins a burst of `currency` shows, pool permitting.
    int CoinsFor(double currency) const;

    int MaxObjects() const { return _maxObjects; }

    void SetMaxObjects(int maxObjects) { _maxObjects = maxObjects; }

    void SetCurrencyDestiny(Platform::Transform* destiny) { _currencyDestiny = destiny; }

    void Deserialize(const Platform::FieldReader& fields) override;

    /// Where the coins land, in the world: a counter on a screen canvas is seen through the main
    /// camera; `fallback` without a destiny (or without a camera).
    Platform::Vector3 DestinyWorldPosition(Platform::Vector3 fallback) const;

private:
    Platform::ComponentRef<Platform::Transform> _currencyDestiny;
    int _maxObjects = kDefaultMaxObjects;
    Platform::Ref<Services::Audio::AudioEvent> _explossionSoundEvent;
};

} // namespace Game
