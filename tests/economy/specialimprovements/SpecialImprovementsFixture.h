/*
 * Builds a complete game for the special improvement tests out of JSON resources. The constructor
 * only prepares model texts and the remote config, and StartAll registers the resources and starts
 * the modules. A test can therefore change models, order or useRemoteConfig between the two, but
 * not afterwards. The static helpers compose the JSON from the inside out: equations go into an
 * action, and action and cost go into a model. Once started, Buy and the accessors work on the
 * live improvements.
 */
#pragma once

#include "economy/generators/GeneratorsFixture.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "economy/specialimprovements/SpecialImprovement.h"
#include "economy/specialimprovements/SpecialImprovementModel.h"
#include "economy/specialimprovements/SpecialImprovementsController.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "economy/specialimprovements/SpecialImprovementsPersistenceManager.h"
#include "economy/specialimprovements/SpecialImprovementsSettings.h"
#include "framework/remote/RemoteConfig.h"
#include "support/MapRemoteConfigProvider.h"
#include "support/SaveFiles.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing {

/// The tower of GeneratorsFixture with a prestige module ("Prestige", prestige currency pearls)
/// and six special improvements paid in coins, one per kind of mechanic, each priced
/// 10 + 10 × level:
/// - "Income": the tower's income, by 2, 3, 4... (running sum) per level;
/// - "Speed": cycle times, by 10 % a level; "Bargain": floor prices, by 10 % a level;
/// - "Offline": offline income, by 2, 3, 4...; "Reward": the prestige reward, by 2, 3, 4...;
/// - "Cheaper": the improvements' own prices, by 10 % at level 1 and 5 % at levels 2 and 3.
/// Remote values come from `remoteProvider`. Saved as "SpecialImprovements_1.gd". One game
/// (engine) lives at a time: a restart is a second fixture made after the first one is gone.
class SpecialImprovementsFixture : public GeneratorsFixture
{
public:
    // An equation of base + step × level: Linear(10, 10) gives 10 at level 0 and 20 at level 1,
    // and Linear(1, 1) gives 2 at level 1.
    static std::string Linear(double base, double step)
    {
        return R"({"type": "com.Orvanta.VantrelFramework.LinearEquationConfig", "data": {"baseValue": )" + Num(base)
            + R"(, "levelMultiplier": )" + Num(step) + "}}";
    }

    // An equation with the same result at each level, used for mechanics that improve by a fixed
    // share.
    static std::string Value(double value)
    {
        return R"({"type": "com.Orvanta.VantrelFramework.SimpleValueEquationConfig", "data": {"value": )" + Num(value)
            + "}}";
    }

    // The type is given without the framework prefix, which is added here. The data is pasted in
    // as it stands, so it must already be valid JSON.
    static std::string Action(const std::string& type, const std::string& data)
    {
        return R"({"type": "com.Orvanta.VantrelFramework.)" + type + R"(", "data": )" + data + "}";
    }

    // Both mechanic and cost are JSON objects and are inserted without quotes. Quoting them would
    // turn them into plain strings.
    static std::string Model(const std::string& mechanic, const std::string& cost, int maxLevel)
    {
        return R"({"type": "SpecialImprovementModel", "fields": {"_mechanic": )" + mechanic + R"(, "_upgradeCost": )"
            + cost + R"(, "_maxLevel": )" + std::to_string(maxLevel) + "}}";
    }

    SpecialImprovementsFixture()
    {
        // All six models share this price, so a test can work out a cost from the level alone.
        const std::string cost = Linear(10, 10);
        models = {
            {"Income",
             Model(
                 Action(
                     "Generators.ImproveGeneratorsIncomeActionConfig",
                     R"({"generatorsModule": "Generators", "multiplierEquation": )" + Linear(1, 1) + "}"),
                 cost,
                 10)},
            {"Speed",
             Model(
                 Action(
                     "Generators.ImproveGeneratorsRateActionConfig",
                     R"({"generatorsModule": "Generators", "improveFactorEquation": )" + Value(0.1) + "}"),
                 cost,
                 5)},
            {"Bargain",
             Model(
                 Action(
                     "Generators.ImproveGeneratorsUpgradeCostActionConfig",
                     R"({"generatorsModule": "Generators", "improveFactorEquation": )" + Value(0.1) + "}"),
                 cost,
                 5)},
            {"Offline",
             Model(
                 Action(
                     "Generators.ImproveOfflineRewardActionConfig",
                     R"({"generatorsModule": "Generators", "multiplierEquation": )" + Linear(1, 1) + "}"),
                 cost,
                 10)},
            {"Reward",
             Model(
                 Action(
                     "Prestige.ImprovePrestigeCurrencyRewardActionConfig",
                     R"({"prestigeModule": "Prestige", "multiplierEquation": )" + Linear(1, 1) + "}"),
                 cost,
                 10)},
            {"Cheaper",
             Model(
                 Action(
                     "SpecialImprovements.ImproveSpecialImprovementUpgradeCostActionConfig",
                     R"({"specialImprovementsModule": "SpecialImprovements", "improveIndex": -1,
                              "improveFactorEquation": {
                                  "type": "com.Orvanta.VantrelFramework.IntFloatDictionaryEquationConfig",
                                  "data": {"keys": [1, 2, 3], "values": [0.1, 0.05, 0.05]}}})"),
                 cost,
                 3)},
        };
        // Sets the order in the settings list and with it each improvement's index: Income is 0
        // and Cheaper is 5.
        order = {"Income", "Speed", "Bargain", "Offline", "Reward", "Cheaper"};
        auto remote = std::make_unique<Framework::RemoteConfig>();
        remote->SetName("RemoteConfig");
        remote->SetProvider(&remoteProvider);
        // The plain pointer is taken before the move, after which the local unique_ptr is empty
        // and the engine's resources own the object.
        remoteConfig = remote.get();
        t.Engine().GetResources().Add(std::move(remote));
    }

    /// Sets up economy and tower, then prestige and the special improvements after them.
    void StartAll()
    {
        auto& resources = t.Engine().GetResources();
        std::string list;
        for (const std::string& name : order)
        {
            // Builds the inside of a JSON array, such as "Income", "Speed", with a comma before
            // each name but the first.
            list += (list.empty() ? "\"" : ", \"") + name + "\"";
            // at() throws for a name without a model, so a misspelt entry in the order stops the
            // test here.
            resources.AddSource(name, models.at(name));
        }
        resources.AddSource(
            "PrestigeSettings",
            R"({"type": "PrestigeSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_prestigeCurrency": "PearlsCurrency", "_exchangeCurrency": "CoinsCurrency",
            "_prestigeCurrencyMultiplierFactorEquation": )"
                + Value(1) + "}}");
        resources.AddSource("Prestige", R"({"type": "PrestigeModule", "fields": {
                "_settings": "PrestigeSettings", "_generators": "Generators"}})");
        // The version name "1" matches the suffix of the file that SaveFile names, so the two have
        // to change together.
        resources.AddSource(
            "SpecialImprovementsSettings",
            R"({"type": "SpecialImprovementsSettings", "fields": {"_persistenceProvider": "TidemoorPersistenceProvider",
                "_versionName": "1", "_upgradeCurrency": "CoinsCurrency", "_remoteConfig": "RemoteConfig",
                "_useRemoteConfig": )"
                + std::string(useRemoteConfig ? "true" : "false") + R"(, "_specialImprovements": [)" + list + "]}}");
        resources.AddSource("SpecialImprovements", R"({"type": "SpecialImprovementsModule", "fields": {
                "_settings": "SpecialImprovementsSettings"}})");
        // The economy and the tower come up first, because the mechanics act on the generators and
        // the improvements are paid in coins.
        Start();
        prestige = resources.Load<Economy::Prestige::PrestigeModule>("Prestige");
        special = resources.Load<Economy::SpecialImprovements::SpecialImprovementsModule>("SpecialImprovements");
        // Both modules finish Setup before either gets Init, with prestige first each time. The
        // Reward mechanic needs prestige to be there when saved levels are restored.
        for (Framework::Module* next : std::vector<Framework::Module*>{prestige, special})
        {
            bool setUp = false;
            next->Setup(manager, [&] { setUp = true; });
            // Waiting here also keeps the local flag alive until the callback, which holds a
            // reference to it, has run.
            t.StepUntil([&] { return setUp; });
        }
        for (Framework::Module* next : std::vector<Framework::Module*>{prestige, special})
        {
            bool initialised = false;
            next->Init([&] { initialised = true; });
            t.StepUntil([&] { return initialised; });
        }
    }

    Economy::SpecialImprovements::SpecialImprovementsController& Improvements() { return *special->Controller(); }

    Economy::SpecialImprovements::SpecialImprovement& Improvement(std::string_view key)
    {
        // Looks the improvement up by key in the running controller, so it can be used only after
        // StartAll.
        auto* found = Improvements().GetByKey(key);
        EXPECT_NE(found, nullptr) << key;
        return *found;
    }

    Economy::SpecialImprovements::SpecialImprovementModel& ModelOf(std::string_view key)
    {
        return Improvement(key).Model();
    }

    /// Buys `levels` levels of an improvement with plenty of coins.
    void Buy(std::string_view key, int levels)
    {
        for (int i = 0; i < levels; i++)
        {
            // The coins are topped up for each level, so rising prices never stop the loop. The
            // Step that follows is needed because a purchase is checked against the amount shown,
            // which changes with the next frame.
            SetCoins(1e9);
            t.Step();
            // A failed ASSERT leaves only this function. The calling test carries on, though it is
            // marked as failed.
            ASSERT_EQ(Improvement(key).Upgrade(), Economy::EPurchaseResult::Bought) << key;
        }
    }

    std::filesystem::path SaveFile() const { return t.DataDir() / "SpecialImprovements_1.gd"; }

    // Model JSON by improvement key. An entry is used only if its key is also in the order list.
    std::map<std::string, std::string> models;
    std::vector<std::string> order;
    // Read once, when StartAll writes the settings.
    bool useRemoteConfig = true;
    // The remote config holds a pointer to this member, so values are put in here and not into a
    // copy.
    MapRemoteConfigProvider remoteProvider;
    // Not owned: the engine's resources hold the object.
    Framework::RemoteConfig* remoteConfig = nullptr;
    // This and the next pointer stay null until StartAll has loaded the modules.
    Economy::Prestige::PrestigeModule* prestige = nullptr;
    Economy::SpecialImprovements::SpecialImprovementsModule* special = nullptr;
};

} // namespace Testing
