#pragma once

#include "BenchSupport.h"
#include "app/GameHost.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/modules/ModulesManager.h"
#include "support/AlwaysMet.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Bench {

/// What a second tower of bench floors is made of. Floor `i` costs 10 * 8^(i % 20) coins and
/// makes 1 + i % 7 coins a cycle, so that the floors span the whole range of prices.
struct BenchTowerRecipe
{
    /// The prefix of the tower's asset keys (its floors, settings and module).
    std::string name = "Bench";
    int floors = 100;
    uint32_t level = 60;
    /// Every floor collects by itself.
    bool autoCollect = false;
    /// GeneratorsSettings fields beyond the plain ones, each followed by a comma.
    std::string moreSettings;
};

/// The game booted headless on its own assets in a fresh scratch data folder, its own modules
/// loaded, with a modules manager of its own for what a benchmark adds.
class BenchGame final
{
public:
    /// Makes the data folder only: a benchmark may leave saves there before Boot.
    explicit BenchGame(std::string_view name)
        : _data(ScratchDataDir(name))
    { }

    ~BenchGame()
    {
        // The bench modules go first, as the game's own modules go when it quits: their
        // runtime needs the engine's assets, which leave with the host.
        if (_benchManager.IsLoaded())
        {
            _benchManager.Unload(nullptr);
        }
        _host.reset();
        std::filesystem::remove_all(_data);
    }

    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    const std::filesystem::path& DataDir() const { return _data; }

    /// Boots the host and runs frames until the game's main modules are loaded.
    void Boot()
    {
        App::HostOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = _data;
        options.inlineWorker = true;
        _host = std::make_unique<App::GameHost>(options);
        _host->Boot();
        auto* manager = _host->GetEngine().GetResources().Load<Framework::ModulesManager>("MainModules");
        for (int i = 0; i < 1000 && !manager->IsLoaded(); i++)
        {
            _host->Step();
        }
    }

    /// Only after Boot.
    App::GameHost& Host() { return *_host; }

    Platform::Resources& Resources() { return _host->GetEngine().GetResources(); }

    /// Loads `module` through the bench's own manager and runs the frames that takes.
    void LoadBenchModule(Framework::Module& module)
    {
        _benchManager.SetItems({}, {}, {}, {&module});
        _benchManager.Load();
        for (int i = 0; i < 100 && !_benchManager.IsLoaded(); i++)
        {
            _host->Step();
        }
    }

    /// Adds and loads a second tower after `recipe`, paid into the game's coins, every floor at
    /// the recipe's level.
    Economy::Generators::GeneratorsModule& AddTower(const BenchTowerRecipe& recipe)
    {
        auto& resources = Resources();
        std::string list;
        for (int i = 0; i < recipe.floors; i++)
        {
            const std::string name = recipe.name + "Floor" + std::to_string(i);
            const std::string cost = std::to_string(10.0 * std::pow(8.0, i % 20));
            resources.AddSource(
                name,
                R"({"type": "GeneratorModel", "fields": {
                "_rateEquation": {"type": "com.Orvanta.VantrelFramework.SimpleValueEquationConfig",
                    "data": {"value": )"
                    + std::to_string(1.0 + i % 7) + R"(}},
                "_powerEquation": {"type": "com.Orvanta.VantrelFramework.LinearEquationConfig",
                    "data": {"baseValue": 5, "levelMultiplier": 5}},
                "_upgradeCostEquation": {"type": "com.Orvanta.VantrelFramework.GeneratorCostEquationConfig",
                    "data": {"startingCost": )"
                    + cost + R"(, "factorMultCost": 1.1}},
                "_maxLevelsUpgradeEquation": {"type": "com.Orvanta.VantrelFramework.GeneratorMaxUpgradeEquationConfig",
                    "data": {"startingCost": )"
                    + cost + R"(, "factorMultCost": 1.1}}}})");
            list += (i ? ", \"" : "\"") + name + "\"";
            if (recipe.autoCollect)
            {
                resources.Load<Economy::Generators::GeneratorModel>(name)->SetAutoCollectCondition(
                    std::make_unique<Testing::AlwaysMet>());
            }
        }
        const std::string settings = recipe.name + "TowerSettings";
        resources.AddSource(
            settings,
            R"({"type": "GeneratorsSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_purchaseCurrency": "CoinsCurrency", "_collectCurrency": "CoinsCurrency", )"
                + recipe.moreSettings + R"(
            "_lastPowerMultiplierLevel": 500, "_lastRateMultiplierLevel": 500,
            "_generators": [)"
                + list + "]}}");
        const std::string tower = recipe.name + "Tower";
        resources.AddSource(tower, R"({"type": "GeneratorsModule", "fields": {"_settings": ")" + settings + "\"}}");
        auto* module = resources.Load<Economy::Generators::GeneratorsModule>(tower);
        LoadBenchModule(*module);
        for (const auto& floor : module->Controller()->Generators())
        {
            floor->SetLevel(recipe.level);
        }
        return *module;
    }

private:
    std::filesystem::path _data;
    std::unique_ptr<App::GameHost> _host;
    Framework::ModulesManager _benchManager;
};

} // namespace Bench
