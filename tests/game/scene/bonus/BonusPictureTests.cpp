/*
 * Draws the balloon and the UFO against the sky and compares the result with a stored picture.
 * Place builds each object straight from its layout, without the module or the view, so neither is
 * given a flight or a reward. The first draw wakes the components; after it the test colours some
 * of the UFO's lights and draws again for the comparison.
 */
#include "app/GameTypes.h"
#include "game/scene/bonus/Balloon.h"
#include "game/scene/bonus/Ufo.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "support/PictureCheck.h"

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kStored = std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "bonus" / "pictures";

// Instantiates the layout at the address and moves its first root to the given place. The result
// is null when the layout doesn't load, when there is no scene or when the layout has no objects,
// so callers must check it.
Platform::GameObject* Place(Platform::Engine& engine, const char* address, Platform::Vector3 at)
{
    const auto* layout = engine.GetResources().Load<Platform::SceneLayout>(address);
    // An empty object is created just to learn which scene new objects go into.
    Platform::LoadedScene* scene = engine.CreateGameObject("Anchor").Scene();
    if (layout == nullptr || scene == nullptr)
    {
        return nullptr;
    }
    const std::vector<Platform::GameObject*> roots = engine.GetScenes().Instantiate(*layout, *scene);
    if (roots.empty())
    {
        return nullptr;
    }
    roots.front()->GetTransform().SetLocalPosition(at);
    return roots.front();
}

} // namespace

// The two bonus objects as they cross the sky: the balloon, and the UFO with its lights half lit.
TEST(BonusPicture, TheBalloonAndTheUfoInTheSky)
{
    Testing::PictureEngine p(TIDEMOOR_ASSETS_DIR);
    Platform::Engine& engine = p.Engine();
    App::RegisterGameTypes(engine);
    auto& camera = engine.CreateGameObject("Camera").AddComponent<Platform::Render::Camera>();
    camera.SetOrthographicSize(1.2f);
    camera.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto& sky = engine.CreateGameObject("Sky").AddComponent<Platform::Render::SpriteRenderer>();
    sky.SetSprite("Sky");
    // The sky is kept behind the others twice over, by a low sorting order and by its distance of
    // 50.
    sky.SetSortingOrder(-200);
    sky.GetTransform().SetLocalPosition({0.0f, 0.0f, 50.0f});
    sky.GetTransform().SetLocalScale({0.4f, 0.4f, 1.0f});

    Platform::GameObject* balloon = Place(engine, "BalloonElement", {-0.35f, 0.35f, 0.0f});
    Platform::GameObject* ufo = Place(engine, "UfoElement", {0.3f, -0.45f, 0.0f});
    // ASSERT, because both pointers are dereferenced right after.
    ASSERT_NE(balloon, nullptr);
    ASSERT_NE(ufo, nullptr);
    ASSERT_NE(balloon->GetComponent<Game::Balloon>(), nullptr);
    ASSERT_NE(ufo->GetComponent<Game::Ufo>(), nullptr);
    p.Draw(); // both wake and find their renderers
    int lit = 0;
    // The lights are grandchildren of the UFO, so the search goes through each part to its
    // children.
    for (Platform::Transform* part : ufo->GetTransform().Children())
    {
        for (Platform::Transform* light : part->Children())
        {
            // The counter goes up only for children that have a sprite, since the null check comes
            // first. Lights 0, 2 and 4 are coloured, three of the five, and the final count is the
            // number of lights found.
            if (auto* sprite = light->GetGameObject().GetComponent<Platform::Render::SpriteRenderer>();
                sprite != nullptr && lit++ % 2 == 0)
            {
                // White with an alpha of E6, which is 230 of 255 or about 90 percent.
                sprite->SetColor(Platform::Render::Color::ParseHex("#FFFFFFE6").value());
            }
        }
    }
    // Also guards the picture: with a light more or less, the pattern of lit ones would differ.
    EXPECT_EQ(lit, 5) << "the UFO has its five lights";
    EXPECT_TRUE(Testing::MatchesStoredPicture(p.Draw(), kStored, "TheBalloonAndTheUfoInTheSky"));
}
