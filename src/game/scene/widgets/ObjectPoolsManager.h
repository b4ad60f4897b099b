#pragma once

#include "framework/update/Singleton.h"
#include "game/scene/effects/CurrencyTextEffectPool.h"
#include "game/scene/effects/SparksPool.h"
#include "platform/scene/ComponentRef.h"

namespace Game {

/// The scene's shared effect pools: the floating amount texts and the sparkles. Fields:
/// "_currencyTextEffectPool", "_sparksPool" (object names). Either may be missing: callers check.
/// Main thread only.
class ObjectPoolsManager final : public Framework::Singleton<ObjectPoolsManager>
{
public:
    CurrencyTextEffectPool* GetCurrencyTextEffectPool() const { return _currencyTextEffectPool.Get(); }

    SparksPool* GetSparksPool() const { return _sparksPool.Get(); }

    void SetPools(CurrencyTextEffectPool* texts, SparksPool* sparks)
    {
        _currencyTextEffectPool = texts;
        _sparksPool = sparks;
    }

    void Deserialize(const Platform::FieldReader& fields) override
    {
        Component::Deserialize(fields);
        _currencyTextEffectPool.Read(fields, "_currencyTextEffectPool");
        _sparksPool.Read(fields, "_sparksPool");
    }

private:
    Platform::ComponentRef<CurrencyTextEffectPool> _currencyTextEffectPool;
    Platform::ComponentRef<SparksPool> _sparksPool;
};

} // namespace Game
