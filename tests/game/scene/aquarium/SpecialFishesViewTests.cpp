/*
 * Checks that special fishes the player owns turn up in the tank of their own floor. The fixture
 * writes its assets as JSON text, loads a module from them and hands it to the fake panel, where
 * the view finds it. A test loads the module, takes ownership of fishes through its controller and
 * then adds the view. Fishes owned before the view starts swim at once, while one owned later
 * comes in with an effect.
 */
#include "AquariumFixture.h"
#include "framework/modules/ModulesManager.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishesController.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/SpecialFishesSettings.h"
#include "game/scene/aquarium/FishAI.h"
#include "game/scene/aquarium/SpecialFishesView.h"

#include <string>

namespace {

/// The Guppies tank with its special-fishes view over a module of three fishes: two of the
/// guppies' floor and one of the goldfish floor.
class SpecialFishesFixture : public Testing::AquariumFixture
{
protected:
    SpecialFishesFixture()
    {
        auto& resources = t.Engine().GetResources();
        // The assets name each other by key: the module names its settings, and those name the
        // fishes, the rarity and the persistence provider. Every source is in place before the
        // module is loaded at the end.
        resources.AddSource("TestPersistence", R"({"type": "TidemoorPersistenceProvider", "fields": {}})");
        resources.AddSource("TestRarity", R"({"type": "SpecialFishRarity", "fields": {"_eligiblePeriod": 3}})");
        for (const auto& [key, generator] :
             {std::pair{"TestGuppyA", "Guppies"},
              std::pair{"TestGuppyB", "Guppies"},
              std::pair{"TestGoldfish", "Goldfish"}})
        {
            resources.AddSource(
                key,
                std::string(R"({"type": "SpecialFishModel", "fields": {"_rarity": "TestRarity",
                "_generator": ")")
                    + generator + R"("}})");
            // The look goes under the fish's key with Renderer added, such as TestGuppyARenderer.
            // It is a root with a FishRenderer and one child that carries the sprite.
            resources.AddSource(
                std::string(key) + "Renderer",
                std::string(R"({"type": "SceneLayout", "fields":
                {"objects": [{"name": ")")
                    + key + R"(", "components": [{"type": "FishRenderer", "fields": {}}],
                "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer",
                "fields": {"sprite": "SpecialFishGuppies"}}]}]}]}})");
        }
        resources.AddSource("TestFishesSettings", R"({"type": "SpecialFishesSettings", "fields": {
            "_persistenceProvider": "TestPersistence", "_versionName": "2",
            "_fishes": ["TestGuppyA", "TestGuppyB", "TestGoldfish"], "_rarities": ["TestRarity"]}})");
        resources.AddSource(
            "TestFishes", R"({"type": "SpecialFishesModule", "fields": {"_settings": "TestFishesSettings"}})");
        special = resources.Load<Game::SpecialFishesModule>("TestFishes");
        // Set before a view is added, since the view gets the module through the panel.
        panel->special = special;
    }

    // Kept out of the constructor because ASSERT can't be used there. The controller is used only
    // after this has run.
    void LoadModule()
    {
        manager = std::make_unique<Framework::ModulesManager>();
        manager->SetItems({}, {}, {}, {special});
        manager->Load();
        ASSERT_TRUE(t.StepUntil([&] { return manager->IsLoaded(); }));
    }

    // The key must be one of the three in the settings, as the result is dereferenced unchecked.
    // Inside this class the name hides the fish component, which is why that is written
    // Game::Fish.
    Game::SpecialFishModel& Fish(const char* key) { return *special->Settings().GetFishByKey(key); }

    // Reads the panel's children in their order, so a fish that arrives later comes later in the
    // list. Children without a fish component are skipped. No count controller is added in this
    // fixture, so the fishes found are the special ones.
    std::vector<Game::Fish*> SwimmingFishes() const
    {
        std::vector<Game::Fish*> fishes;
        for (Platform::Transform* child : panel->FishesParent().Children())
        {
            if (auto* fish = child->GetGameObject().GetComponent<Game::Fish>())
            {
                fishes.push_back(fish);
            }
        }
        return fishes;
    }

    Game::SpecialFishesModule* special = nullptr;
    std::unique_ptr<Framework::ModulesManager> manager;
};

} // namespace

TEST_F(SpecialFishesFixture, OwnedFishesOfThisFloorSwimNearestTheGlassAndNewOnesArriveWithTheirEffect)
{
    LoadModule();
    // Both are owned before the view exists, so they count as fishes the player already had.
    ASSERT_TRUE(special->Controller()->OwnFish(Fish("TestGuppyA")));
    ASSERT_TRUE(special->Controller()->OwnFish(Fish("TestGoldfish")));
    auto& view = spawner->GetGameObject().AddComponent<Game::SpecialFishesView>();
    t.Step();
    // The empty check must come first, because the list is indexed right after it.
    ASSERT_TRUE(t.StepUntil([&] { return !SwimmingFishes().empty() && SwimmingFishes()[0]->Renderer(); }, 20));
    EXPECT_EQ(view.Spawned(), 1) << "the goldfish swims on its own floor";
    // This is the depth of priority 10, nearer than the first improvement fishes, whose priorities
    // start at 0.
    EXPECT_FLOAT_EQ(SwimmingFishes()[0]->Transform().LocalPosition().z, 4.9f);
    EXPECT_TRUE(SwimmingFishes()[0]->AI()->IsMoving()) << "owned before: no arrival effect";

    ASSERT_TRUE(special->Controller()->OwnFish(Fish("TestGuppyB")));
    // The count goes up within OwnFish itself; only the look needs more frames.
    EXPECT_EQ(view.Spawned(), 2);
    ASSERT_TRUE(t.StepUntil([&] { return SwimmingFishes().size() == 2 && SwimmingFishes()[1]->Renderer(); }, 20));
    EXPECT_FALSE(SwimmingFishes()[1]->AI()->IsMoving()) << "it swims once its arrival effect has played";
    t.Advance(1.0);
    EXPECT_TRUE(SwimmingFishes()[1]->AI()->IsMoving() || SwimmingFishes()[1]->AI()->IsResting());
}
