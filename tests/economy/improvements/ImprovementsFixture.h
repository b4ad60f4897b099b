#pragma once

#include "economy/generators/GeneratorsFixture.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/GeneralImprovementsPersistenceManager.h"
#include "economy/improvements/GeneralImprovementsSaveData.h"
#include "economy/improvements/GeneralImprovementsSettings.h"
#include "economy/improvements/Improvement.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing {

/// The three-floor tower of GeneratorsFixture with the general improvements module
/// "GeneralImprovements" on it, paid in coins and saved as "GeneralImprovements_2.gd". By default
/// an improvement of level k has the factor 2 + k and improvement g costs 10 × 2^g. Tests change
/// `factorEquation`, `priceEquation` (equation records as JSON) and `listSize` before `Start`.
class ImprovementsFixture : public GeneratorsFixture
{
public:
    static std::string List(const std::vector<double>& values)
    {
        std::string list;
        for (double value : values)
        {
            list += (list.empty() ? "" : ", ") + Num(value);
        }
        return R"({"type": "com.Orvanta.VantrelFramework.ListEquationConfig", "data": {"list": [)" + list + "]}}";
    }

    /// Builds economy, tower and improvements, and runs until all three are initialised.
    void Start()
    {
        GeneratorsFixture::Start();
        auto& resources = t.Engine().GetResources();
        resources.AddSource(
            "GeneralImprovementsSettings",
            R"({"type": "GeneralImprovementsSettings", "fields": {"_persistenceProvider": "TidemoorPersistenceProvider",
                "_versionName": "2", "_purchaseCurrency": "CoinsCurrency", "_improvementsListSize": )"
                + std::to_string(listSize) + R"(, "_powerMultiplierEquation": )" + factorEquation
                + R"(, "_purchaseCostEquation": )" + priceEquation + "}}");
        resources.AddSource(
            "GeneralImprovements",
            R"({"type": "GeneralImprovementsModule", "fields": {"_settings": "GeneralImprovementsSettings",
                "_generators": "Generators"}})");
        improvements = resources.Load<Economy::Improvements::GeneralImprovementsModule>("GeneralImprovements");
        ASSERT_NE(improvements, nullptr);
        SetUpAndInit({improvements});
    }

    /// A restart of the game: tower and improvements are cleared, then set up again from their
    /// save files (pending saves are written first) and initialised, in the boot's order.
    void Restart()
    {
        improvements->Clear();
        module->Clear();
        t.Step();
        SetUpAndInit({module, improvements});
    }

    void SetUpAndInit(const std::vector<Framework::Module*>& modules)
    {
        for (Framework::Module* item : modules)
        {
            bool done = false;
            item->Setup(manager, [&done] { done = true; });
            ASSERT_TRUE(t.StepUntil([&] { return done; }));
        }
        for (Framework::Module* item : modules)
        {
            bool done = false;
            item->Init([&done] { done = true; });
            ASSERT_TRUE(t.StepUntil([&] { return done; }));
        }
    }

    Economy::Improvements::GeneralImprovementsController& Improvements() { return *improvements->Controller(); }

    Economy::Improvements::Improvement& Entry(size_t position)
    {
        return *Improvements().CurrentImprovements().at(position);
    }

    std::vector<int32_t> Window() { return Improvements().CurrentGlobalIndexes(); }

    std::filesystem::path SaveFile() const { return t.DataDir() / "GeneralImprovements_2.gd"; }

    void WriteSave(const std::optional<std::vector<int32_t>>& indexes) const
    {
        Economy::Improvements::GeneralImprovementsSaveData data;
        data._currentGlobalIndexes = indexes;
        const std::vector<uint8_t> bytes = Framework::MsgPackEncode(data);
        std::ofstream file(SaveFile(), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::optional<std::vector<int32_t>> ReadSave() const
    {
        std::ifstream file(SaveFile(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Economy::Improvements::GeneralImprovementsSaveData data;
        EXPECT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data));
        return data._currentGlobalIndexes;
    }

    /// The income factors that general improvements (and nothing else here) put on each floor.
    std::vector<double> FloorFactors()
    {
        std::vector<double> factors;
        for (const auto& generator : Controller().Generators())
        {
            factors.push_back(generator->PowerMultiplier());
        }
        return factors;
    }

    std::string factorEquation = List({2, 3, 4, 5, 6});
    std::string priceEquation = R"({"type": "com.Orvanta.VantrelFramework.GeneratorCostEquationConfig",
        "data": {"startingCost": 10, "factorMultCost": 2}})";
    int listSize = 11;
    Economy::Improvements::GeneralImprovementsModule* improvements = nullptr;
};

} // namespace Testing
