/*
 * Checks the tower view as a whole: its stack of floors, the street in front of it with clock and
 * walkers, the opening camera glide and the bar that counts floors at a common milestone. Most
 * tests run the game through the fixture, change one thing, such as the wall clock, a generator's
 * level or the random draws, and read the result from scene objects or interface nodes. The
 * milestone rule is a static function and is tested on plain lists without a running game. Time
 * zone and random source are process-wide, so they are set just before they are used.
 */
#include "TowerFixture.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/rewards/RandomHelper.h"
#include "game/scene/street/CharacterRenderer.h"
#include "game/scene/street/ClockHands.h"
#include "game/scene/street/WalkerCharacter.h"
#include "game/scene/street/WalkerCharactersSpawner.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/LevelsUpgrade.h"
#include "platform/app/Engine.h"
#include "platform/localisation/Localisation.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiTestHooks.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

using Game::GeneratorsView;

namespace {

using GeneratorsViewHeadless = Testing::TowerFixture;

TEST_F(GeneratorsViewHeadless, StacksOneFloorPerGeneratorAtItsHeight)
{
    const auto& floors = View().GeneratorsPanels();
    ASSERT_EQ(floors.size(), Generators().Controller()->Generators().size());
    ASSERT_EQ(floors.size(), 10u);
    for (size_t i = 0; i < floors.size(); i++)
    {
        ASSERT_TRUE(floors[i]);
        // Floor 0 stands at 2.05 and floor 9 at 2.05 + 1.15 * 9 = 12.4.
        EXPECT_NEAR(floors[i]->Transform().Position().y, 2.05 + 1.15 * static_cast<double>(i), 1e-4) << "floor " << i;
        EXPECT_EQ(floors[i]->Generator(), &Generator(i));
        // Orders run from -12 for the lowest floor to -3 for the tenth, so a higher floor is drawn
        // over the one below it.
        EXPECT_EQ(floors[i]->OrderInLayer(), static_cast<int>(i) - 12);
    }
}

TEST_F(GeneratorsViewHeadless, TheStreetClockOverTheGroundFloorShowsTheLocalTime)
{
    // The clock shows local time, so the zone is fixed to make the expected hands independent of
    // the machine; tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    auto* clock = _host->GetEngine().FindObjectOfType<Game::ClockHands>();
    ASSERT_NE(clock, nullptr) << "the location's ground floor carries the clock";
    // 2026-01-01 15:30 local time, read at the next second's update.
    Wall().Set(1767225600.0 + 15.5 * 3600.0);
    Advance(1.1);
    // The dial has twelve hours: 15.5 - 12 = 3.5, so the hour hand stands halfway between 3 and 4.
    EXPECT_FLOAT_EQ(clock->Hour(), 3.5f);
    EXPECT_FLOAT_EQ(clock->Minute(), 30.0f);
    // Above the ground floor's door, in the middle of the street's front.
    const Platform::Vector3 at = clock->GetTransform().Position();
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    EXPECT_LT(at.y, Floor(0).Transform().Position().y);
}

TEST_F(GeneratorsViewHeadless, AStreetVisitorGoesInThroughTheDoorBehindTheBuilding)
{
    auto& engine = _host->GetEngine();
    Game::WalkerCharactersSpawner* street = nullptr;
    for (Platform::LoadedScene* scene : engine.AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            // The behaviour is compared as well, because a spawner may also serve aquarium
            // walkers, which do not walk the street.
            if (auto* spawner = object->GetComponent<Game::WalkerCharactersSpawner>();
                spawner != nullptr && spawner->Behaviour() == Game::WalkerCharacterAI::EBehaviour::StreetWalker)
            {
                street = spawner;
            }
        }
    }
    ASSERT_NE(street, nullptr) << "the location's ground floor sends walkers along the street";
    auto* building =
        street->GetTransform().Parent()->GetGameObject().GetComponentInChildren<Platform::Render::SpriteRenderer>();
    ASSERT_NE(building, nullptr);
    // The renderer was found by searching the parent's children, so this makes sure it is the
    // building's front before its depth and order are used as the reference.
    ASSERT_EQ(building->SpriteKey(), "GroundFloor");

    // Every draw at its top: a visitor from the right end of the street.
    Framework::RandomHelper::SetRangeSource([](float, float max) { return max; });
    street->SetStartXPositions({1.6f});
    // The street may already have walkers of its own, so the new one is recognised by the count
    // going up by one and taken from the end of the list.
    const size_t before = street->Walkers().size();
    street->Spawn();
    // Spawn has already made the draws that decide on a visit, so the script is removed before
    // other objects can draw from it while frames run.
    Framework::RandomHelper::SetRangeSource({});
    std::vector<Game::WalkerCharacter*> walkers = street->Walkers();
    ASSERT_EQ(walkers.size(), before + 1);
    // Held through a Ref that the loop can test, because the walker may be gone before the loop
    // ends.
    Platform::Ref<Game::WalkerCharacter> visitor(walkers.back());
    ASSERT_NE(visitor->Renderer(), nullptr);
    for (const auto& part : visitor->Renderer()->Parts())
    {
        // On the building's own sorting, so that depth alone puts it in front or behind.
        EXPECT_EQ(part->SortingOrder(), building->SortingOrder());
    }
    const float front = building->GetTransform().Position().z;
    EXPECT_LT(visitor->GetTransform().Position().z, front) << "it walks along in front of the building";
    const float startScale = visitor->Renderer()->GetTransform().LocalScale().x;
    float largest = startScale;
    bool wentIn = false;
    // At most 80 * 0.125 = 10 s. The door is about 5.4 s away from x = 1.6, so a visitor has time
    // to get behind the front, and one that never goes in still ends the loop.
    for (int step = 0; step < 80 && visitor && !wentIn; step++)
    {
        Advance(0.125);
        largest = std::max(largest, visitor->Renderer()->GetTransform().LocalScale().x);
        // An inactive walker does not count, so one put back in its pool at some depth cannot pass
        // for a visitor who went in.
        wentIn = visitor && visitor->GetGameObject().ActiveSelf() && visitor->GetTransform().Position().z > front;
    }
    ASSERT_TRUE(wentIn) << "through the door and behind the front";
    EXPECT_LT(std::abs(visitor->GetTransform().Position().x), 0.3f) << "in the doorway";
    // The maximum began at the starting scale, so equality means that no sample was ever above it.
    EXPECT_FLOAT_EQ(largest, startScale) << "going away from the street never makes it bigger";
    EXPECT_LT(visitor->Renderer()->GetTransform().LocalScale().x, startScale);
}

TEST_F(GeneratorsViewHeadless, OpensOnTheRoofAndGlidesDownAfterAQuarterSecond)
{
    // The view may have been built a few frames before the fixture saw it: rebuild the glide.
    Toolkit::VerticalDraggableCamera* camera = View().DraggableCamera();
    ASSERT_NE(camera, nullptr);
    const float top = camera->MaxSoftLimit();
    const float bottom = camera->MinSoftLimit();
    ASSERT_GT(top, bottom);
    // Puts the camera back on the upper limit first, so that the glide started next has its full
    // way to go.
    camera->MoveTo({0.0f, top, camera->GetTransform().Position().z});
    View().PanCamera();
    // Past the quarter-second wait but before the end, so the camera must be strictly between both
    // limits.
    Advance(0.75);
    const float midway = camera->GetTransform().Position().y;
    EXPECT_LT(midway, top);
    EXPECT_GT(midway, bottom);
    Advance(1.0);
    // -1.7 lies below the lowest soft limit, so the glide ends on it.
    EXPECT_NEAR(camera->GetTransform().Position().y, bottom, 1e-3);
}

TEST(GeneratorsView, GlobalBarCountsFloorsAtTheNextMilestoneOfTheLowest)
{
    struct Case
    {
        std::vector<uint32_t> levels;
        std::vector<uint32_t> rate;
        std::vector<uint32_t> power;
        uint32_t target;
        uint32_t count;
    };

    // In the first case the lowest floor is at 12, the next rate milestone is 25, and floors 30
    // and 25 have reached it, giving 2. The target comes from the rate list alone: in the third
    // case a power milestone of 500 is still ahead, yet the target is 0. No floors at all give 0
    // and 0.
    const std::vector<Case> cases{
        {{30, 12, 25}, {10, 25, 100}, {10, 50, 150}, 25, 2},
        {{0, 0, 0}, {10, 25}, {10, 50}, 10, 0},
        // Past every rate milestone: the target reads 0 and every floor counts.
        {{300, 400}, {25, 100}, {500}, 0, 2},
        {{}, {10}, {10}, 0, 0},
    };
    for (const Case& c : cases)
    {
        const GeneratorsView::GlobalBar bar = GeneratorsView::GlobalBarFor(c.levels, c.rate, c.power);
        EXPECT_EQ(bar.target, c.target);
        EXPECT_EQ(bar.count, c.count);
    }
}

TEST_F(GeneratorsViewHeadless, GlobalBarFollowsEveryLevelChange)
{
    auto bar = Platform::UI::UiTestHooks::Read("TowerHud/GlobalPanel/GlobalBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(View().GlobalTarget(), 10u);
    EXPECT_EQ(View().GlobalCount(), 0u);
    Generator(0).SetLevel(12);
    // The other eight floors stay at level 0, so the lowest keeps the target at 10; the floors at
    // 12 and exactly 10 both count. No frame runs before the checks, so the view has to follow
    // within SetLevel.
    Generator(3).SetLevel(10);
    EXPECT_EQ(View().GlobalTarget(), 10u);
    EXPECT_EQ(View().GlobalCount(), 2u);
    bar = Platform::UI::UiTestHooks::Read("TowerHud/GlobalPanel/GlobalBar");
    ASSERT_TRUE(bar && bar->value);
    EXPECT_FLOAT_EQ(*bar->value, 2.0f);
    EXPECT_EQ(Platform::UI::UiTestHooks::Read("TowerHud/GlobalPanel/GlobalBarText")->text, "Floors at level 10");
    // A language picked in the settings rewrites the bar's line at once.
    ASSERT_TRUE(Platform::Engine::Current().GetLocalisation().SetLanguage("French"));
    EXPECT_EQ(Platform::UI::UiTestHooks::Read("TowerHud/GlobalPanel/GlobalBarText")->text, "Étages au niveau 10");
}

} // namespace
