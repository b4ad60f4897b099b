/*
 * Renders the street with its real assets and checks it in two ways: a composed scene against a
 * stored picture, and the poses of two walkers against each other. In both, walkers are taken from
 * their pools, drawn once so that their figures exist, and only then told how to move. Each Draw
 * also moves the animation on, so the number and order of draws is part of what the tests expect.
 */
#include "app/GameTypes.h"
#include "framework/rewards/RandomHelper.h"
#include "game/scene/street/CharacterRenderer.h"
#include "game/scene/street/ClockHands.h"
#include "game/scene/street/CloudsManager.h"
#include "game/scene/street/WalkerCharacter.h"
#include "game/scene/street/WalkerCharactersPool.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scenes.h"
#include "support/PictureCheck.h"

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kStored = std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "street" / "pictures";

// The key serves as both the object's name and the sprite to load. The reference returned lets the
// clock hands be rotated after they are placed.
Platform::Render::SpriteRenderer& Sprite(Platform::Engine& engine, const char* key, Platform::Vector3 at, int order)
{
    auto& sprite = engine.CreateGameObject(key).AddComponent<Platform::Render::SpriteRenderer>();
    sprite.SetSprite(key);
    sprite.SetSortingOrder(order);
    sprite.GetTransform().SetLocalPosition(at);
    return sprite;
}

} // namespace

// The foot of the tower: sky and clouds, the ground floor with its clock at ten past ten, two
// floors' tanks and the roof above, and three walkers on the street, one of them facing right.
TEST(StreetPicture, TheStreetAtTheFootOfTheTower)
{
    // The clouds take their places from random draws, so the picture can match only with a fixed
    // seed. The order in which things are created before and after Init matters for the same
    // reason.
    Framework::RandomHelper::Seed(4);
    Testing::PictureEngine p(TIDEMOOR_ASSETS_DIR);
    Platform::Engine& engine = p.Engine();
    App::RegisterGameTypes(engine);
    auto& camera = engine.CreateGameObject("Camera").AddComponent<Platform::Render::Camera>();
    camera.SetOrthographicSize(3.56f);
    camera.GetTransform().SetLocalPosition({0.0f, 2.6f, -10.0f});
    camera.SetBackgroundColor(Platform::Render::Color::ParseHex("#6E7B88").value());

    // Half of 1920 / 270 is about 3.56, which puts the sky at a height of about 2.82. Its order of
    // -200 is the lowest given in this scene.
    Sprite(engine, "Sky", {0.0f, -0.74f + 1920.0f / 270.0f * 0.5f, 200.0f}, -200);
    auto& clouds = engine.CreateGameObject("Clouds").AddComponent<Game::CloudsManager>();
    clouds.SetPrefab(engine.GetResources().Load<Platform::SceneLayout>("Cloud"));
    clouds.SetPoolSize(6);
    // One fewer than asked is placed at the start, so the picture shows at most five clouds.
    clouds.SetStartClouds(6);
    clouds.SetCamera(1.0f, 4.0f, nullptr);
    clouds.Init();

    Sprite(engine, "Street", {0.0f, 0.0f, 0.0f}, 1);
    Sprite(engine, "GroundFloor", {0.0f, 0.0f, 0.0f}, 0);
    Sprite(engine, "ClockFace", {0.0f, 1.352f, 0.0f}, 2);
    // Ten past ten gives -305 degrees for the hour hand, 10 1/6 * -30, and -60 for the minute
    // hand.
    const auto angles = Game::ClockHands::HandAngles(10, 10, 0);
    Sprite(engine, "ClockHourHand", {0.0f, 1.352f, 0.0f}, 3).GetTransform().SetLocalRotation(angles.hour);
    Sprite(engine, "ClockMinuteHand", {0.0f, 1.352f, 0.0f}, 3).GetTransform().SetLocalRotation(angles.minute);
    Sprite(engine, "GuppiesTank", {0.2f, 2.3f, 0.0f}, 0);
    Sprite(engine, "GuppiesTankFront", {0.2f, 2.3f, 0.0f}, 1);
    Sprite(engine, "GoldfishTank", {-0.2f, 3.3f, 0.0f}, 0);
    Sprite(engine, "GoldfishTankFront", {-0.2f, 3.3f, 0.0f}, 1);
    Sprite(engine, "Roof", {0.0f, 3.8f, 0.0f}, 0);

    auto& street = engine.CreateGameObject("Walkers");

    struct Placed
    {
        const char* pool;
        Platform::Vector3 at;
        bool right;
        bool walking;
    };

    for (const Placed& w :
         {Placed{"Walker1Pool", {-1.2f, -0.1f, -5.0f}, true, true},
          Placed{"Walker2Pool", {0.9f, -0.16f, -5.02f}, false, true},
          Placed{"Walker3Pool", {-0.45f, -0.12f, -5.01f}, false, false}})
    {
        auto* pool = engine.GetResources().Load<Game::WalkerCharactersPool>(w.pool);
        ASSERT_NE(pool, nullptr);
        Game::WalkerCharacter* walker = pool->PickFromPoolAndSetInWorld(&street.GetTransform(), w.at);
        ASSERT_NE(walker, nullptr);
        // This frame also moves the walkers placed earlier. The first is drawn twice more while
        // the others are set up and the second once, so reordering the list changes their strides
        // in the stored picture.
        p.Draw(); // the figure wakes and builds its parts
        Game::CharacterRenderer* figure = walker->Renderer();
        ASSERT_NE(figure, nullptr);
        figure->SetSortingLayer(0, 5);
        if (w.walking)
        {
            w.right ? figure->WalkToRight() : figure->WalkToLeft();
        }
        else
        {
            figure->Idle();
        }
    }
    // Carries the walkers some way into their strides; the picture compared is the ninth draw
    // after the loop above.
    for (int frame = 0; frame < 8; frame++)
    {
        p.Draw();
    }
    EXPECT_TRUE(Testing::MatchesStoredPicture(p.Draw(), kStored, "TheStreetAtTheFootOfTheTower"));
    // Leaves the shared generator in a fixed state for whatever runs next.
    Framework::RandomHelper::Seed(1);
}

// A walker on a floor scrolled out of view is not posed; once the camera reaches it, it is posed
// before it is drawn, its walk caught up as though it had been posed all along.
TEST(StreetPicture, AWalkerOutOfSightIsPosedOnlyOnceTheCameraReachesIt)
{
    Testing::PictureEngine p(TIDEMOOR_ASSETS_DIR);
    Platform::Engine& engine = p.Engine();
    App::RegisterGameTypes(engine);
    auto& camera = engine.CreateGameObject("Camera").AddComponent<Platform::Render::Camera>();
    camera.SetOrthographicSize(3.56f);
    camera.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto& street = engine.CreateGameObject("Walkers");
    auto* pool = engine.GetResources().Load<Game::WalkerCharactersPool>("Walker1Pool");
    ASSERT_NE(pool, nullptr);
    Game::WalkerCharacter* seen = pool->PickFromPoolAndSetInWorld(&street.GetTransform(), {0.0f, 0.0f, -5.0f});
    // From the same pool as the first, so the two figures have the same parts and can be compared.
    // At a height of 40 it is far outside what a camera of size 3.56 at the origin sees.
    Game::WalkerCharacter* away = pool->PickFromPoolAndSetInWorld(&street.GetTransform(), {0.0f, 40.0f, -5.0f});
    ASSERT_NE(seen, nullptr);
    ASSERT_NE(away, nullptr);
    // Both figures need a frame to come into being before Renderer is used.
    p.Draw();
    ASSERT_NE(seen->Renderer(), nullptr);
    ASSERT_NE(away->Renderer(), nullptr);
    // Both walks start between the same two draws, which is what lets the poses be compared
    // exactly at the end.
    seen->Renderer()->WalkToLeft();
    away->Renderer()->WalkToLeft();
    p.Draw();

    // Copies the parts' local positions, so a pose taken earlier doesn't change with the figure,
    // and moving the walker as a whole doesn't count as a change of pose.
    const auto poseOf = [](const Game::CharacterRenderer& figure) {
        std::vector<Platform::Vector3> pose;
        for (const auto& part : figure.Parts())
        {
            pose.push_back(part->GetTransform().LocalPosition());
        }
        return pose;
    };
    const auto seenBefore = poseOf(*seen->Renderer());
    const auto awayBefore = poseOf(*away->Renderer());
    for (int frame = 0; frame < 20; frame++)
    {
        p.Draw();
    }
    EXPECT_NE(poseOf(*seen->Renderer()), seenBefore);
    // Exact equality: over twenty frames not a single part of the hidden figure may have moved.
    EXPECT_EQ(poseOf(*away->Renderer()), awayBefore);

    // Both walk on in step: brought side by side under the camera, they stand in one pose.
    away->GetTransform().SetLocalPosition({1.5f, 0.0f, -5.0f});
    // A single draw has to be enough. Had the hidden walk resumed from its old pose, it would be
    // twenty frames behind here, so the pose must follow from all the time that has passed.
    p.Draw();
    EXPECT_EQ(poseOf(*away->Renderer()), poseOf(*seen->Renderer()));
}
