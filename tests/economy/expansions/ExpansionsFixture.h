#pragma once

#include "economy/expansions/ExpansionComponent.h"
#include "economy/expansions/GeneratorExpansionsController.h"
#include "economy/expansions/GeneratorsExpansionsModule.h"
#include "economy/expansions/GeneratorsExpansionsPersistenceManager.h"
#include "economy/expansions/GeneratorsExpansionsSaveData.h"
#include "economy/generators/GeneratorsFixture.h"
#include "platform/scene/Scenes.h"
#include "support/SaveFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing {

/// One expansion of a test floor's template.
struct ExpansionSetup
{
    double levelRequired = 0.0;
    double reward = 0.0;
    double factor = 1.0;
    std::vector<std::string> visible;
};

/// The tower of GeneratorsFixture with the floors' expansions: every floor's template
/// "<floor>Tank" holds a controller on "Tank" and three expansion components, "Sand", "Plants"
/// (inactive in the template) and "Castle". By default a floor's expansions are reached at levels
/// 1, 10 and 25 with factors 1, 2 and 3, rewards 5, 10 and 20 pearls, showing the sand, then the
/// plants and then the castle too. Saved as "GeneratorsExpansions_1.gd". One game (engine) lives
/// at a time: a restart is a second fixture made after the first one is gone.
class ExpansionsFixture : public GeneratorsFixture
{
public:
    ExpansionsFixture()
    {
        auto& resources = t.Engine().GetResources();
        resources.AddSource("Empty", R"({"type": "SceneLayout", "fields": {"objects": []}})");
        t.Engine().GetScenes().SetBuildScenes({"Empty"});
        auto load = t.Engine().GetScenes().LoadSceneAsync(0, Platform::ELoadSceneMode::Single);
        t.StepUntil([&] { return load->IsDone(); });
        expansions = {{1, 5, 1, {"Sand"}}, {10, 10, 2, {"Sand", "Plants"}}, {25, 20, 3, {"Sand", "Plants", "Castle"}}};
    }

    static std::string TankJson(const std::vector<ExpansionSetup>& list)
    {
        std::string items;
        for (const ExpansionSetup& e : list)
        {
            std::string names;
            for (const std::string& name : e.visible)
            {
                names += (names.empty() ? "\"" : ", \"") + name + "\"";
            }
            items += std::string(items.empty() ? "" : ", ") + R"({"_levelRequired": )" + Num(e.levelRequired)
                + R"(, "_currencyReward": )" + Num(e.reward) + R"(, "_generatorPowerMultiplicator": )" + Num(e.factor)
                + R"(, "_visibleComponents": [)" + names + "]}";
        }
        return R"({"type": "SceneLayout", "fields": {"objects": [
            {"name": "Tank", "components": [{"type": "GeneratorExpansionsController", "fields": {"_expansions": [)"
            + items + R"(]}}]},
            {"name": "Sand", "parent": "Tank", "components": [{"type": "ExpansionComponent"}]},
            {"name": "Plants", "parent": "Tank", "active": false, "components": [{"type": "ExpansionComponent"}]},
            {"name": "Castle", "parent": "Tank", "components": [{"type": "ExpansionComponent"}]}]}})";
    }

    /// Sets up the tower, then the expansions, both through the fixture's modules manager.
    void StartAll()
    {
        auto& resources = t.Engine().GetResources();
        for (const auto& floor : floors)
        {
            if (!resources.Exists(floor.name + "Tank"))
            {
                resources.AddSource(floor.name + "Tank", TankJson(expansions));
            }
        }
        resources.AddSource(
            "GeneratorsExpansionsSettings",
            R"({"type": "GeneratorsExpansionsSettings", "fields": {
                "_persistenceProvider": "TidemoorPersistenceProvider",
                "_versionName": "1", "_rewardCurrency": "PearlsCurrency"}})");
        resources.AddSource("GeneratorsExpansions", R"({"type": "GeneratorsExpansionsModule", "fields": {
            "_settings": "GeneratorsExpansionsSettings", "_generators": "Generators"}})");
        Start();
        expansionsModule = resources.Load<Economy::Expansions::GeneratorsExpansionsModule>("GeneratorsExpansions");
        bool setUp = false;
        expansionsModule->Setup(manager, [&] { setUp = true; });
        t.StepUntil([&] { return setUp; });
        bool initialised = false;
        expansionsModule->Init([&] { initialised = true; });
        t.StepUntil([&] { return initialised; });
    }

    Economy::Expansions::GeneratorExpansionsController& Tank(size_t index)
    {
        return *expansionsModule->GetController(index);
    }

    /// An expansion component of a floor's world object, by object name.
    Economy::Expansions::ExpansionComponent& Part(size_t index, const std::string& name)
    {
        for (Platform::Transform* child : Tank(index).GetGameObject().GetTransform().Children())
        {
            if (child->GetGameObject().Name() == name)
            {
                return *child->GetGameObject().GetComponent<Economy::Expansions::ExpansionComponent>();
            }
        }
        ADD_FAILURE() << "no part " << name;
        static Economy::Expansions::ExpansionComponent none;
        return none;
    }

    bool Shown(size_t index, const std::string& name) { return Part(index, name).GetGameObject().ActiveSelf(); }

    std::filesystem::path SaveFile() const { return t.DataDir() / "GeneratorsExpansions_1.gd"; }

    /// Lets the asynchronous writes and their completions run.
    void FinishSaves()
    {
        t.Step();
        t.Step();
    }

    /// Copies every save file of this game into a folder, as the next run of the game finds them.
    void CopySavesTo(const std::filesystem::path& folder) const { CopySaves(t.DataDir(), folder); }

    /// Puts the save files of an earlier run into this game's data folder (before `StartAll`).
    void CopySavesFrom(const std::filesystem::path& folder) const { CopySaves(folder, t.DataDir()); }

    Economy::Expansions::GeneratorsExpansionsSaveData ReadSave() const
    {
        std::ifstream file(SaveFile(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Economy::Expansions::GeneratorsExpansionsSaveData data;
        EXPECT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data));
        return data;
    }

    void WriteSave(const Economy::Expansions::GeneratorsExpansionsSaveData& data) const
    {
        const auto bytes = Framework::MsgPackEncode(data);
        std::ofstream file(SaveFile(), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<ExpansionSetup> expansions;
    Economy::Expansions::GeneratorsExpansionsModule* expansionsModule = nullptr;
};

} // namespace Testing
