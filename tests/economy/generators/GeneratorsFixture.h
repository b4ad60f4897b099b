#pragma once

#include "economy/currencies/EconomyFixture.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsPersistenceManager.h"
#include "economy/generators/GeneratorsProgression.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/generators/OfflineGeneratorsController.h"
#include "framework/modules/TestModules.h"

#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Testing {

/// One floor of a test tower: a constant cycle time, a linear income per batch
/// (base + floor(step × level)) and a geometric price.
struct FloorSetup
{
    std::string name;
    float rate = 2.0f;
    double powerBase = 1.0;
    float powerStep = 1.0f;
    double cost = 10.0;
    float factor = 1.5f;
    bool autoCollect = false;
};

/// The economy of EconomyFixture ("Coins" start at 10) and a tower "Generators" held in memory,
/// paid in and out of coins, saved as "Generators_2.gd" in the engine's data folder. Tests change
/// `floors` and `settings` (raw JSON per field) before `Start`.
class GeneratorsFixture : public EconomyFixture
{
public:
    GeneratorsFixture()
    {
        floors = {
            {"Floor1", 2.0f, 1.0, 1.0f, 10.0, 1.5f},
            {"Floor2", 4.0f, 10.0, 10.0f, 100.0, 1.5f},
            {"Floor3", 8.0f, 100.0, 100.0f, 1000.0, 1.5f}};
        settings = {
            {"_persistenceProvider", R"("TidemoorPersistenceProvider")"},
            {"_versionName", R"("2")"},
            {"_purchaseCurrency", R"("CoinsCurrency")"},
            {"_collectCurrency", R"("CoinsCurrency")"},
            {"_lastRateMultiplierLevel", "200"},
            {"_lastPowerMultiplierLevel", "200"},
        };
    }

    /// A number as JSON, exactly enough to read back the same float or double.
    static std::string Num(double value)
    {
        std::ostringstream text;
        text << std::setprecision(17) << value;
        return text.str();
    }

    /// A milestone table as an equation record: levels → factors, 1 elsewhere.
    static std::string Milestones(const std::vector<int>& levels, const std::vector<float>& factors)
    {
        std::string keys;
        std::string values;
        for (size_t i = 0; i < levels.size(); i++)
        {
            keys += (i ? "," : "") + std::to_string(levels[i]);
            values += (i ? "," : "") + Num(factors[i]);
        }
        return R"({"type": "com.Orvanta.VantrelFramework.IntFloatDictionaryEquationConfig", "data": {"keys": [)" + keys
            + R"(], "values": [)" + values + "]}}";
    }

    /// Adds the tower's assets, sets up and initialises economy and tower through a modules
    /// manager, and runs until it has loaded.
    void Start()
    {
        AddTower();
        LoadModules({economy, module});
    }

    /// Adds the tower's assets and loads the tower's module, its auto-collecting floors on manual
    /// conditions; nothing is set up yet.
    void AddTower()
    {
        auto& resources = t.Engine().GetResources();
        std::string list;
        for (const FloorSetup& floor : floors)
        {
            list += (list.empty() ? "\"" : ", \"") + floor.name + "\"";
            if (!resources.Exists(floor.name))
            {
                resources.AddSource(floor.name, FloorJson(floor));
            }
        }
        std::string fields = R"("_generators": [)" + list + "]";
        for (const auto& [key, value] : settings)
        {
            fields += ", \"" + key + "\": " + value;
        }
        resources.AddSource("GeneratorsSettings", R"({"type": "GeneratorsSettings", "fields": {)" + fields + "}}");
        resources.AddSource(
            "Generators", R"({"type": "GeneratorsModule", "fields": {"_settings": "GeneratorsSettings"}})");
        module = resources.Load<Economy::Generators::GeneratorsModule>("Generators");
        for (const FloorSetup& floor : floors)
        {
            auto* model = resources.Load<Economy::Generators::GeneratorModel>(floor.name);
            if (floor.autoCollect)
            {
                auto condition = std::make_unique<ManualCondition>();
                condition->met = conditionsMet;
                conditions[floor.name] = condition.get();
                model->SetAutoCollectCondition(std::move(condition));
            }
        }
    }

    /// Sets up and initialises `modules` through the fixture's manager, in that order, and runs
    /// until it has loaded; `onSetUp` runs once the tower is set up, before anything initialises.
    void LoadModules(std::vector<Framework::Module*> modules)
    {
        manager.SetItems({}, {}, {}, std::move(modules));
        manager.Load();
        t.StepUntil([&] { return module->IsSetup(); });
        if (onSetUp)
        {
            onSetUp();
        }
        t.StepUntil([&] { return manager.IsLoaded(); });
    }

    Economy::Generators::GeneratorsController& Controller() { return *module->Controller(); }

    Economy::Generators::Generator& Floor(size_t index) { return *Controller().GetGenerator(index); }

    Economy::Generators::OfflineGeneratorsController& Offline() { return *module->Offline(); }

    /// Coins held now, changes of this frame included.
    double Coins() const { return coins->FrameCurrencyValue(); }

    void SetCoins(double value) { coins->Set(value); }

    static std::string FloorJson(const FloorSetup& floor)
    {
        const std::string curve =
            R"({"startingCost": )" + Num(floor.cost) + R"(, "factorMultCost": )" + Num(floor.factor) + "}";
        return R"({"type": "GeneratorModel", "fields": {
            "_rateEquation": {"type": "com.Orvanta.VantrelFramework.SimpleValueEquationConfig", "data": {"value": )"
            + Num(floor.rate) + R"(}},
            "_powerEquation": {"type": "com.Orvanta.VantrelFramework.LinearEquationConfig", "data": {"baseValue": )"
            + Num(floor.powerBase) + R"(, "levelMultiplier": )" + Num(floor.powerStep) + R"(}},
            "_upgradeCostEquation": {"type": "com.Orvanta.VantrelFramework.GeneratorCostEquationConfig", "data": )"
            + curve + R"(},
            "_maxLevelsUpgradeEquation": {"type": "com.Orvanta.VantrelFramework.GeneratorMaxUpgradeEquationConfig",
                "data": )"
            + curve + "}}}";
    }

    std::vector<FloorSetup> floors;
    std::map<std::string, std::string> settings;
    Economy::Generators::GeneratorsModule* module = nullptr;
    std::map<std::string, ManualCondition*> conditions;
    /// Whether the auto-collect conditions hold from the start.
    bool conditionsMet = false;
    /// Runs once the tower is set up, before it initialises.
    std::function<void()> onSetUp;
};

} // namespace Testing
