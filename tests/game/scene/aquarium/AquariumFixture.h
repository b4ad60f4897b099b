/*
 * Sets up one fish tank inside a test engine and lets a test drive it by hand. The fake panel
 * answers the spawner's questions with fixed values, turns TouchAt into the touch event the fishes
 * hear, and keeps the ripples they ask for in return. The fixture registers the game types, loads
 * the model, then builds the panel and the spawner in that order, because each step uses the one
 * before. The random source and the screen gate are static, so the destructor puts both back for
 * the next test.
 */
#pragma once

#include "app/GameTypes.h"
#include "economy/generators/FishModel.h"
#include "economy/generators/GeneratorModel.h"
#include "framework/rewards/RandomHelper.h"
#include "game/scene/aquarium/Fish.h"
#include "game/scene/aquarium/FishSpawner.h"
#include "game/scene/aquarium/IFishTankPanel.h"
#include "game/scene/aquarium/ImprovesGeneratorFishesController.h"
#include "game/scene/aquarium/ScreenGate.h"
#include "support/TestEngine.h"

#include <vector>

#include <gtest/gtest.h>

namespace Testing {

/// A floor panel at the origin that records the ripples it is asked for.
class FakeFishTankPanel final : public Game::IFishTankPanel
{
public:
    explicit FakeFishTankPanel(Platform::Engine& engine, const Economy::Generators::GeneratorModel* model, int index)
        : _object(engine.CreateGameObject("Panel"))
        , _model(model)
        , _index(index)
    { }

    Platform::Transform& FishesParent() override { return _object.GetTransform(); }

    int32_t SortingLayerId() const override { return 0; }

    int SortingOrder() const override { return 3; }

    Platform::Sink<Platform::Vector2> OnFishTouchDown() override { return Platform::Sink<Platform::Vector2>(_touch); }

    void Touch(Platform::Vector3 worldPoint) override { ripples.push_back(worldPoint); }

    const Economy::Generators::GeneratorModel* GeneratorModel() const override { return _model; }

    int GeneratorIndex() const override { return _index; }

    Economy::Improvements::GeneralImprovementsController* Improvements() const override { return nullptr; }

    Game::SpecialFishesModule* SpecialFishes() const override { return special; }

    void TouchAt(Platform::Vector2 point) { _touch.Raise(point); }

    std::vector<Platform::Vector3> ripples;
    // Null means a floor with no special fishes; a test that wants them sets this before it adds
    // their view.
    Game::SpecialFishesModule* special = nullptr;

private:
    Platform::GameObject& _object;
    const Economy::Generators::GeneratorModel* _model;
    int _index;
    Platform::Event<Platform::Vector2> _touch;
};

/// The Guppies floor's tank with its spawner and fish count, on the game's own assets.
class AquariumFixture : public testing::Test
{
protected:
    AquariumFixture()
        : t(TestEngine::Options{TIDEMOOR_ASSETS_DIR})
    {
        // The types must be registered before Load, which builds the model from its asset by type.
        App::RegisterGameTypes(t.Engine());
        model = t.Engine().GetResources().Load<Economy::Generators::GeneratorModel>("Guppies");
        panel = std::make_unique<FakeFishTankPanel>(t.Engine(), model, 0);
        auto& tank = t.Engine().CreateGameObject("Tank");
        spawner = &tank.AddComponent<Game::FishSpawner>();
        spawner->Init(*panel);
    }

    ~AquariumFixture() override
    {
        Framework::RandomHelper::SetRangeSource({});
        Game::ScreenGate::SetAnyScreenOpen({});
    }

    /// Every draw lands in the middle of its range.
    static void DrawMiddles()
    {
        // With a box of -0.24 to 0.75 by 0 to 0.45, positions come out at (0.255, 0.225). A fish
        // then picks the spot it is already on as its next target and stays put.
        Framework::RandomHelper::SetRangeSource([](float min, float max) { return (min + max) * 0.5f; });
    }

    /// Spawns a fish and runs frames until its look exists.
    Game::Fish& SpawnReady(int priority, bool effects = false)
    {
        Game::Fish* fish = spawner->Spawn(*model->GeneralImprovesFishes().at(0), priority, effects);
        EXPECT_NE(fish, nullptr);
        // EXPECT is used because ASSERT can't return from a function that has a result.
        EXPECT_TRUE(t.StepUntil([&]() { return fish->Renderer() != nullptr; }, 20));
        return *fish;
    }

    // Declared first so that it is destroyed last: the panel refers to objects that live in this
    // engine.
    TestEngine t;
    const Economy::Generators::GeneratorModel* model = nullptr;
    std::unique_ptr<FakeFishTankPanel> panel;
    Game::FishSpawner* spawner = nullptr;
};

} // namespace Testing
