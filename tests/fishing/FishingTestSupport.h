/*
 * Builds the fishing module on a bare test engine from small assets written as JSON, without
 * booting the game. The module names the settings and the settings name the three models, so all
 * the sources are added before the module is loaded. Each model then gets a reward that only
 * writes the model's name into a list, and the equations can be replaced by constants, so a test
 * controls depth, limit and random draws and reads back what was taken.
 */
#pragma once

#include "fishing/FishableModel.h"
#include "fishing/FishingGameModule.h"
#include "fishing/FishingGameSettings.h"
#include "fishing/FishingTypes.h"
#include "framework/FrameworkTypes.h"
#include "support/ConstantEquation.h"
#include "support/RecordingReward.h"
#include "support/ScriptedDraws.h"
#include "support/TestEngine.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

/// The fishing module on a test engine with three fishables ("Sardine", "Tuna", "Chest") and two
/// authored tiers; every random float draw is scripted through `draws` (the lowest value of the
/// range when none is left).
class FishingFixtureBase
{
protected:
    FishingFixtureBase()
    {
        // The types come first, because the sources below refer to them by name.
        Framework::RegisterFrameworkTypes(Engine());
        Fishing::RegisterFishingTypes(Engine());
        auto& resources = Engine().GetResources();
        for (const char* name : {"Sardine", "Tuna", "Chest"})
        {
            resources.AddSource(name, R"({"type": "FishableModel", "fields": {"_orderInLayer": 1}})");
        }
        // Remote configuration is switched off, so the authored tiers apply. In the first tier the
        // chances are 3 to 1, which makes Sardine three draws in four.
        resources.AddSource("FishingSettings", R"({"type": "FishingGameSettings", "fields": {
            "_allFishableModels": ["Sardine", "Tuna", "Chest"],
            "_softCurrencyWatchVideoMultiplier": 2, "_hardCurrencyWatchVideoMultiplier": 3,
            "_spinWheelTicketsWatchVideoMultiplier": 4, "_useRemoteConfig": false,
            "_fishableDepthTiers": [
                {"_minDepth": 2, "_maxDepth": 10, "_minQuantity": 3, "_maxQuantity": 5,
                 "_fishableChances": [{"_event": "Sardine", "_chances": 3}, {"_event": "Tuna", "_chances": 1}]},
                {"_minDepth": 10, "_maxDepth": 30, "_minQuantity": 1, "_maxQuantity": 2,
                 "_fishableChances": [{"_event": "Chest", "_chances": 1}]}]}})");
        resources.AddSource(
            "FishingGame", R"({"type": "FishingGameModule", "fields": {"_settings": "FishingSettings"}})");
        module = resources.Load<Fishing::FishingGameModule>("FishingGame");
        for (const char* name : {"Sardine", "Tuna", "Chest"})
        {
            // Each reward holds its own copy of the name, since the loop variable is gone by the
            // time a reward is taken.
            resources.Load<Fishing::FishableModel>(name)->SetReward(std::make_unique<RecordingReward>(
                [this, key = std::string(name)](std::optional<float>) { taken.push_back(key); }, false));
        }
    }

    Platform::Engine& Engine() { return _engine.Engine(); }

    Fishing::FishingGameSettings& Settings() { return module->Settings(); }

    Fishing::FishableModel& Model(const char* name)
    {
        return *Engine().GetResources().Load<Fishing::FishableModel>(name);
    }

    // Replaces both equations with ones that give the same value on every call; the module keeps
    // the new objects.
    void SetEquations(double depth, double maxRewards)
    {
        Settings().SetEquations(
            std::make_unique<ConstantEquation>(depth), std::make_unique<ConstantEquation>(maxRewards));
    }

    // Declared before the engine, so it is in place while the engine is built and until after it
    // is destroyed.
    Testing::CapturingLogSink log;
    Testing::TestEngine _engine;
    Fishing::FishingGameModule* module = nullptr;
    std::vector<float> draws;
    // Refers to the list above, which must therefore be declared first. A test fills that list to
    // script the coming draws.
    Testing::ScriptedDraws _scriptedDraws{draws};
    std::vector<std::string> taken;
};

} // namespace Testing
