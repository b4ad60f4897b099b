// A frame of the tower's world with ten floors (updates and the whole draw pass, on a device that
// keeps no pixels), against the same frame with the aquarium and the
// street alive: four fishes per floor (swimming, pulsing, grown), walkers on every floor and
// clouds in the sky. The "ratio" counter of the living scene is its frame time over the still
// scene's, measured in the same run.
#include "BenchSupport.h"
#include "app/GameTypes.h"
#include "economy/generators/GeneratorModel.h"
#include "framework/equations/SimpleValueEquation.h"
#include "framework/rewards/RandomHelper.h"
#include "game/scene/aquarium/Fish.h"
#include "game/scene/aquarium/FishSpawner.h"
#include "game/scene/aquarium/IFishTankPanel.h"
#include "game/scene/aquarium/ImprovesGeneratorFishesController.h"
#include "game/scene/street/CloudsManager.h"
#include "game/scene/street/WalkerCharactersPool.h"
#include "game/scene/street/WalkerCharactersSpawner.h"
#include "platform/app/Engine.h"
#include "platform/null/NullBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/scene/Scenes.h"
#include "platform/time/Clock.h"
#include "support/FishTankSprites.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

const char* const kGenerators[] = {
    "Guppies", "Goldfish", "Clownfish", "Angelfish", "Seahorses", "Jellyfish", "Octopuses", "Rays", "Sharks", "Whales"};

/// One floor of the bench tower: its panel, as the opened floor panel would be.
class BenchFloor final : public Game::IFishTankPanel
{
public:
    BenchFloor(Platform::Engine& engine, const char* generator, int index, float y)
        : _panel(engine.CreateGameObject("Floor"))
        , _index(index)
    {
        _model = engine.GetResources().Load<Economy::Generators::GeneratorModel>(generator);
        _panel.GetTransform().SetLocalPosition({-0.255f, y - 0.225f, 0.0f});
        Testing::AddFishTankSprites(engine, generator, {0.0f, y, 0.0f}, Order());
    }

    /// Fishes and walkers on this floor.
    void Liven(Platform::Engine& engine, const std::vector<Game::WalkerCharactersPool*>& pools)
    {
        auto& tank = engine.CreateGameObject("Tank");
        auto& spawner = tank.AddComponent<Game::FishSpawner>();
        _fishes = &tank.AddComponent<Game::ImprovesGeneratorFishesController>();
        spawner.Init(*this);
        auto& walkers = engine.CreateGameObject("Walkers");
        walkers.GetTransform().SetParent(&_panel.GetTransform(), false);
        auto& street = walkers.AddComponent<Game::WalkerCharactersSpawner>();
        street.SetPools(pools);
        street.SetMinDelay(std::make_unique<Framework::SimpleValueEquation>(6.0f));
        street.SetBehaviour(
            _index % 2 == 0 ? Game::WalkerCharacterAI::EBehaviour::StreetWalker
                            : Game::WalkerCharacterAI::EBehaviour::AquariumWalker);
        street.SetSortingLayer(0, Order() + 2);
    }

    /// Five improvements bought: four fishes, the first grown.
    void Grow() { _fishes->UpdateFishes(4, false); }

    Platform::Transform& FishesParent() override { return _panel.GetTransform(); }

    int32_t SortingLayerId() const override { return 0; }

    int SortingOrder() const override { return Order(); }

    Platform::Sink<Platform::Vector2> OnFishTouchDown() override { return Platform::Sink<Platform::Vector2>(_touch); }

    void Touch(Platform::Vector3) override { }

    const Economy::Generators::GeneratorModel* GeneratorModel() const override { return _model; }

    int GeneratorIndex() const override { return _index; }

    Economy::Improvements::GeneralImprovementsController* Improvements() const override { return nullptr; }

private:
    int Order() const { return 10 + 10 * _index; }

    Platform::GameObject& _panel;
    const Economy::Generators::GeneratorModel* _model = nullptr;
    int _index = 0;
    Game::ImprovesGeneratorFishesController* _fishes = nullptr;
    Platform::Event<Platform::Vector2> _touch;
};

/// The tower's world: sky, ground floor, street and ten floors, the camera over the middle.
struct TowerWorld
{
    Platform::ManualTimeSource time;
    Platform::ManualWallClock wall;
    std::unique_ptr<Platform::Engine> engine;
    std::vector<std::unique_ptr<BenchFloor>> floors;
    Bench::QuietLog quiet;

    explicit TowerWorld(bool alive)
    {
        Framework::RandomHelper::Seed(3);
        Platform::EngineOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = Bench::ScratchDataDir("aquarium");
        options.timeSource = &time;
        options.wallClock = &wall;
        options.inlineWorker = true;
        // The whole draw pass runs (sorting, masks, quads) on a device that keeps no pixels.
        options.backend =
            std::make_unique<Platform::NullBackend>(std::make_unique<Platform::Render::NullRenderDevice>());
        engine = std::make_unique<Platform::Engine>(std::move(options));
        App::RegisterGameTypes(*engine);
        auto& camera = engine->CreateGameObject("Camera").AddComponent<Platform::Render::Camera>();
        camera.SetOrthographicSize(3.56f);
        camera.GetTransform().SetLocalPosition({0.0f, 5.0f, -10.0f});
        for (const char* key : {"Sky", "GroundFloor", "Street", "Roof"})
        {
            engine->CreateGameObject(key).AddComponent<Platform::Render::SpriteRenderer>().SetSprite(key);
        }
        for (int i = 0; i < 10; i++)
        {
            floors.push_back(std::make_unique<BenchFloor>(*engine, kGenerators[i], i, 2.3f + static_cast<float>(i)));
        }
        if (alive)
        {
            std::vector<Game::WalkerCharactersPool*> pools;
            for (const char* pool : {"Walker1Pool", "Walker2Pool", "Walker3Pool"})
            {
                pools.push_back(engine->GetResources().Load<Game::WalkerCharactersPool>(pool));
            }
            for (auto& floor : floors)
            {
                floor->Liven(*engine, pools);
            }
            auto& clouds = engine->CreateGameObject("Clouds").AddComponent<Game::CloudsManager>();
            clouds.SetPrefab(engine->GetResources().Load<Platform::SceneLayout>("Cloud"));
            clouds.SetPoolSize(8);
            clouds.SetStartClouds(6);
            clouds.SetSpawnDelays(8.0f, 15.0f);
            clouds.SetCamera(0.0f, 12.0f, &camera);
            Step();
            clouds.Init();
            for (auto& floor : floors)
            {
                floor->Grow();
            }
        }
        // Every fish made, every walker on its way, every sprite known.
        for (int frame = 0; frame < 600; frame++)
        {
            Step();
        }
    }

    void Step()
    {
        time.Advance(1.0 / 60.0);
        wall.Advance(1.0 / 60.0);
        engine->Frame();
    }
};

double FrameSeconds(TowerWorld& world, int frames)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; i++)
    {
        world.Step();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_TowerFrameStill(benchmark::State& state)
{
    TowerWorld world(false);
    for (auto _ : state)
    {
        world.Step();
    }
}

BENCHMARK(BM_TowerFrameStill);

void BM_TowerFrameAlive(benchmark::State& state)
{
    TowerWorld still(false);
    TowerWorld alive(true);
    for (auto _ : state)
    {
        alive.Step();
    }
    state.counters["ratio"] = FrameSeconds(alive, 600) / FrameSeconds(still, 600);
}

BENCHMARK(BM_TowerFrameAlive);

} // namespace
