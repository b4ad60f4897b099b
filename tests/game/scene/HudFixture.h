/*
 * Sets up a coin counter with its pool of flying coins on top of the test economy. The constructor
 * wires layout, target, pool and view together; StartCounter then brings up the economy and the
 * counter, and Flying tells how many coins are in the air.
 */
#pragma once

#include "economy/currencies/EconomyFixture.h"
#include "game/scene/effects/CurrencyExplossionEffectPool.h"
#include "game/scene/hud/CurrencyView.h"
#include "platform/scene/Scenes.h"

#include <string>

namespace Testing {

/// The small economy of the economy tests with a HUD coin counter and its pool of flying coins.
class HudFixture : public EconomyFixture
{
public:
    explicit HudFixture(int poolSize = 40)
    {
        auto& engine = t.Engine();
        // Added before SetPrefab below loads it by this key.
        engine.GetResources().AddSource("TestCoin", R"({"type": "SceneLayout", "fields": {"objects": [
              {"name": "Coin", "components": [
                  {"type": "CurrencyExplossionEffect", "fields": {"_minEndOffset": [-1, 0.5], "_maxEndOffset": [1, 1]}},
                  {"type": "SpriteRenderer", "fields": {"sprite": "Coin"}}]}]}})");
        auto& target = engine.CreateGameObject("CoinsTarget");
        target.GetTransform().SetPosition({2.0f, 8.0f, 0.0f});
        pool = &engine.CreateGameObject("CoinsPool").AddComponent<Game::CurrencyExplossionEffectPool>();
        pool->SetPrefab(engine.GetResources().Load<Platform::SceneLayout>("TestCoin"));
        pool->SetPoolSize(poolSize);
        pool->SetCurrencyDestiny(&target.GetTransform());
        view = &engine.CreateGameObject("CoinsCounter", nullptr, true).AddComponent<Game::CurrencyView>();
        view->SetExplossionEffectPool(pool);
    }

    /// Sets the economy up and starts the counter on the coins.
    void StartCounter()
    {
        // The economy has to be up first, because Setup is handed its coins; Init follows once the
        // view has its currency.
        Start();
        view->Setup(coins);
        view->Init();
    }

    /// Coins of the pool now in flight.
    int Flying() const
    {
        int flying = 0;
        // The cast is there because Engine() is not const; the scan itself changes nothing.
        for (auto* scene : const_cast<HudFixture*>(this)->t.Engine().AllScenes())
        {
            for (const auto& object : scene->Objects())
            {
                // Pooled coins at rest are inactive, so being active marks a flight: 3 active
                // coins in a pool of 40 count as 3.
                if (object->IsAlive() && object->ActiveSelf()
                    && object->GetComponent<Game::CurrencyExplossionEffect>() != nullptr)
                {
                    flying++;
                }
            }
        }
        return flying;
    }

    // Both point to components owned by the engine's objects and must not be deleted here.
    Game::CurrencyExplossionEffectPool* pool = nullptr;
    Game::CurrencyView* view = nullptr;
};

} // namespace Testing
