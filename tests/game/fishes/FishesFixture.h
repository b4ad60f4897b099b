/*
 * Sets up a small special-fishes game for tests and can restart it on the same save data. Boot
 * builds a new engine, adds the assets as JSON sources, swaps each fish's mechanic for a
 * CountingAction and then loads the modules. Restart quits, moves the wall clock on and boots
 * again, while the data folder and the run counts stay with the fixture. Boot has to come before
 * any of the accessors, which dereference what it loaded.
 */
#pragma once

#include "app/GameTypes.h"
#include "framework/blocks/IAction.h"
#include "framework/modules/ModulesManager.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishesController.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/SpecialFishesPickerContext.h"
#include "support/TestEngine.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing {

/// An action that counts its runs per fish key, shared across restarts.
class CountingAction final : public Framework::IAction
{
public:
    // The map is held by reference and must outlive the action. The counts survive a restart
    // because they live in the fixture and not in the assets, which are built again.
    CountingAction(std::map<std::string, int>& runs, std::string key)
        : _runs(runs)
        , _key(std::move(key))
    { }

    std::unique_ptr<Framework::IActionController> GetController() override
    {
        // Each call makes a new controller, but they all write to the same map, so runs add up
        // whichever controller executes.
        return std::make_unique<Controller>(_runs, _key);
    }

    std::unique_ptr<Framework::IActionConfig> GetConfig() const override { return nullptr; }

private:
    class Controller final : public Framework::IActionController
    {
    public:
        Controller(std::map<std::string, int>& runs, std::string key)
            : _runs(runs)
            , _key(std::move(key))
        { }

        bool Execute(std::span<const double>) override
        {
            _runs[_key]++;
            return true;
        }

    private:
        std::map<std::string, int>& _runs;
        std::string _key;
    };

    std::map<std::string, int>& _runs;
    std::string _key;
};

/// The special-fishes module "Fishes" (saved as "Fishes_2.gd") over the rarities Common (three
/// fishes A, B, C; eligible 3 days; 100 pearls or 3 adverts) and Rare (fish R; eligible 7 days),
/// on a data folder that survives `Restart`. Every fish's mechanic counts its runs in `runs`.
class FishesFixture : public testing::Test
{
protected:
    // The picker context is static state shared by the whole process, so it is closed on both
    // sides of a test; a test may therefore end with its context still open.
    FishesFixture() { Game::SpecialFishesPickerContext::End(); }

    ~FishesFixture() override
    {
        Game::SpecialFishesPickerContext::End();
        // The manager goes before the engine whose modules it manages.
        manager.reset();
        engine.reset();
    }

    /// Starts a new process on the data folder; `extra` adds assets before the modules load.
    void Boot(std::function<void(Platform::Resources&)> extra = nullptr)
    {
        // Kept so that Restart can add the same assets again. The parameter is a copy, so passing
        // `_extra` itself is fine.
        _extra = std::move(extra);
        manager.reset();
        // Reset explicitly, because plain assignment would construct the new engine while the old
        // one was still alive.
        engine.reset();
        engine = std::make_unique<TestEngine>(TestEngine::Options{}, data.Path());
        engine->Wall().Set(wallNow);
        // The JSON below names its types by string, so they are registered before the first Load
        // has to build one.
        App::RegisterGameTypes(Engine());
        auto& resources = Engine().GetResources();
        resources.AddSource("TidemoorPersistenceProvider", R"({"type": "TidemoorPersistenceProvider", "fields": {}})");
        resources.AddSource("Common", R"({"type": "SpecialFishRarity", "fields": {"_eligiblePeriod": 3,
            "_purchasePrice": 100, "_adsPrice": 3}})");
        resources.AddSource("Rare", R"({"type": "SpecialFishRarity", "fields": {"_eligiblePeriod": 7,
            "_purchasePrice": 500, "_adsPrice": 5, "_isSpecial": true}})");
        for (const char* key : {"A", "B", "C"})
        {
            resources.AddSource(key, R"({"type": "SpecialFishModel", "fields": {"_rarity": "Common"}})");
        }
        resources.AddSource("R", R"({"type": "SpecialFishModel", "fields": {"_rarity": "Rare"}})");
        resources.AddSource("FishesSettings", R"({"type": "SpecialFishesSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_fishes": ["A", "B", "C", "R"], "_rarities": ["Common", "Rare"]}})");
        resources.AddSource("Fishes", R"({"type": "SpecialFishesModule", "fields": {"_settings": "FishesSettings"}})");
        if (_extra)
        {
            _extra(resources);
        }
        fishes = resources.Load<Game::SpecialFishesModule>("Fishes");
        // A failed ASSERT returns from Boot only; the calling test carries on.
        ASSERT_NE(fishes, nullptr);
        for (Game::SpecialFishModel* fish : fishes->Settings().Fishes())
        {
            // Must happen before LoadModules: fishes owned in the save run their mechanic during
            // initialisation, and those runs would otherwise not be counted.
            fish->Mechanic().SetAction(std::make_unique<CountingAction>(runs, fish->Key()));
        }
        LoadModules();
    }

    /// Loads the modules listed by `Modules()` (the special fishes by default).
    void LoadModules()
    {
        manager = std::make_unique<Framework::ModulesManager>();
        manager->SetItems({}, {}, {}, Modules());
        manager->Load();
        // Loading is not finished when Load returns, so the engine is stepped until the manager
        // reports it done.
        ASSERT_TRUE(engine->StepUntil([&] { return manager->IsLoaded(); }));
    }

    // Override to load other or additional modules; Boot reaches it after the assets and `fishes`
    // are in place.
    virtual std::vector<Framework::Module*> Modules() { return {fishes}; }

    // `away` is the number of seconds the player was gone. Keys and counts survive the call, but
    // fish and controller references from before it belong to the old engine and must be fetched
    // again.
    void Restart(double away = 60.0)
    {
        Engine().GetApplication().Quit();
        engine->Step();
        // Read from the running clock before Boot destroys the engine, so time already spent in
        // the session counts too.
        wallNow = engine->Wall().UtcNowUnixSeconds() + away;
        Boot(_extra);
    }

    Platform::Engine& Engine() { return engine->Engine(); }

    Game::SpecialFishesController& Controller() { return *fishes->Controller(); }

    Game::SpecialFishModel& Fish(const std::string& key) { return *fishes->Settings().GetFishByKey(key); }

    Game::SpecialFishRarity& Rarity(const std::string& key) { return *fishes->Settings().GetRarityByKey(key); }

    std::filesystem::path SaveFile() const { return data.Path() / "Fishes_2.gd"; }

    // Declared before the engine, so the folder object outlives the engine that uses its path.
    TempDir data;
    // A Wednesday, 2027-01-06 12:00 UTC.
    double wallNow = 1799236800.0;
    std::unique_ptr<TestEngine> engine;
    std::unique_ptr<Framework::ModulesManager> manager;
    Game::SpecialFishesModule* fishes = nullptr;
    std::map<std::string, int> runs;
    std::function<void(Platform::Resources&)> _extra;
};

} // namespace Testing
