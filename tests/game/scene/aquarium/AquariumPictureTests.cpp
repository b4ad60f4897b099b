/*
 * Draws two tanks with their fishes and compares the result with a stored picture. Each
 * PictureTank is itself the panel its spawner talks to, and it adds the tank's sprites and a
 * controller that fills the tank. The test seeds the random numbers, builds both tanks, draws once
 * so the controllers start, asks for the fish counts and draws on until the fishes are there. The
 * picture depends on that order, since random draws decide where the fishes are.
 */
#include "app/GameTypes.h"
#include "economy/generators/GeneratorModel.h"
#include "framework/rewards/RandomHelper.h"
#include "game/scene/aquarium/Fish.h"
#include "game/scene/aquarium/FishSpawner.h"
#include "game/scene/aquarium/IFishTankPanel.h"
#include "game/scene/aquarium/ImprovesGeneratorFishesController.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "support/FishTankSprites.h"
#include "support/PictureCheck.h"

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kStored = std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "aquarium" / "pictures";

/// One floor for a picture: its tank back, mask and glass at a centre, and a panel placed so that
/// the fishes' box sits in the middle of the tank.
class PictureTank final : public Game::IFishTankPanel
{
public:
    PictureTank(Platform::Engine& engine, const char* generator, Platform::Vector3 centre, int order)
        : _panel(engine.CreateGameObject(std::string(generator) + "Panel"))
        , _order(order)
    {
        _model = engine.GetResources().Load<Economy::Generators::GeneratorModel>(generator);
        Testing::AddFishTankSprites(engine, generator, centre, order);
        // The box isn't centred on the panel's origin, so the panel is shifted by the box's
        // middle. For a box from (-0.24, 0) to (0.75, 0.45) that middle is (0.255, 0.225), and a
        // tank at (0, 0.55) gets its panel at (-0.255, 0.325).
        _panel.GetTransform().SetLocalPosition(
            {centre.x - (Game::Fish::X_MIN + Game::Fish::X_MAX) * 0.5f,
             centre.y - (Game::Fish::Y_MIN + Game::Fish::Y_MAX) * 0.5f,
             0.0f});
        auto& tank = engine.CreateGameObject(std::string(generator) + "Fishes");
        _spawner = &tank.AddComponent<Game::FishSpawner>();
        _fishes = &tank.AddComponent<Game::ImprovesGeneratorFishesController>();
        // Comes last because the spawner may ask the panel for its model, order and parent as soon
        // as it is given one.
        _spawner->Init(*this);
    }

    Game::ImprovesGeneratorFishesController& Fishes() { return *_fishes; }

    Platform::Transform& FishesParent() override { return _panel.GetTransform(); }

    int32_t SortingLayerId() const override { return 0; }

    int SortingOrder() const override { return _order; }

    Platform::Sink<Platform::Vector2> OnFishTouchDown() override { return Platform::Sink<Platform::Vector2>(_touch); }

    // Nothing is touched in a picture, so ripples are dropped.
    void Touch(Platform::Vector3) override { }

    const Economy::Generators::GeneratorModel* GeneratorModel() const override { return _model; }

    int GeneratorIndex() const override { return 0; }

    Economy::Improvements::GeneralImprovementsController* Improvements() const override { return nullptr; }

private:
    Platform::GameObject& _panel;
    const Economy::Generators::GeneratorModel* _model = nullptr;
    int _order = 0;
    Game::FishSpawner* _spawner = nullptr;
    Game::ImprovesGeneratorFishesController* _fishes = nullptr;
    Platform::Event<Platform::Vector2> _touch;
};

} // namespace

// Two floors' tanks with their fishes, cut at the glass by each tank's own mask: the guppies'
// tank with its four fishes grown once, the jellyfish tank with three.
TEST(AquariumPicture, TanksWithTheirFishes)
{
    // Must come before the tanks are built: a draw made with another seed would move the fishes
    // and change the picture.
    Framework::RandomHelper::Seed(11);
    Testing::PictureEngine p(TIDEMOOR_ASSETS_DIR);
    Platform::Engine& engine = p.Engine();
    App::RegisterGameTypes(engine);
    auto& camera = engine.CreateGameObject("Camera").AddComponent<Platform::Render::Camera>();
    camera.SetOrthographicSize(1.6f);
    camera.SetBackgroundColor(Platform::Render::Color::ParseHex("#FFF1D6").value());

    PictureTank guppies(engine, "Guppies", {0.0f, 0.55f, 0.0f}, 10);
    // The sorting order differs from the first tank's 10 so that the sprites of the two floors
    // sort apart.
    PictureTank jellyfish(engine, "Jellyfish", {0.0f, -0.55f, 0.0f}, 20);
    p.Draw(); // the controllers start
    // Five bought on top of the first fish makes six steps: four go into fishes and the other two
    // into growth.
    guppies.Fishes().UpdateFishes(5, false);
    // Two bought on top of the first fish gives three, with no growth.
    jellyfish.Fishes().UpdateFishes(2, false);
    // The controller makes one fish a frame, so twelve frames are more than the four fishes need
    // and leave time for their looks to load.
    for (int frame = 0; frame < 12; frame++)
    {
        p.Draw();
    }
    // These are EXPECTs, so a wrong count still lets the test go on to the seed at the end.
    EXPECT_EQ(guppies.Fishes().ActiveFishes().size(), 4u);
    EXPECT_EQ(jellyfish.Fishes().ActiveFishes().size(), 3u);
    EXPECT_TRUE(Testing::MatchesStoredPicture(p.Draw(), kStored, "TanksWithTheirFishes"));
    // The generator is shared by the whole process, so later tests get a fixed seed back.
    Framework::RandomHelper::Seed(1);
}
