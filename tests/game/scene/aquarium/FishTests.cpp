/*
 * Checks how a single fish lives in its tank: where it appears, how fast it moves, how it flees a
 * touch and when its arrival effect plays. Most tests spawn fishes through the fixture and step
 * the engine, fixing the random source where they need exact numbers. The flee rule is a static
 * function, so its wall cases run without an engine.
 */
#include "AquariumFixture.h"
#include "game/scene/aquarium/FishAI.h"
#include "game/scene/aquarium/FishRenderer.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

using Game::Fish;
using Game::FishAI;
using Platform::Vector3;

namespace {
using FishFixture = Testing::AquariumFixture;

bool InBox(Vector3 p)
{
    // Allows for float rounding at the walls; depth is left to a separate check.
    const float e = 1e-4f;
    return p.x >= Fish::X_MIN - e && p.x <= Fish::X_MAX + e && p.y >= Fish::Y_MIN - e && p.y <= Fish::Y_MAX + e;
}
} // namespace

TEST_F(FishFixture, SpawnsInTheBoxAtItsPriorityDepthAndKeepsToTheBoxWhileSwimming)
{
    std::vector<Fish*> fishes;
    for (int priority : {0, 1, 3, 10})
    {
        fishes.push_back(&SpawnReady(priority));
    }
    for (Fish* fish : fishes)
    {
        // Each step of priority brings a fish 0.01 nearer: priority 3 lies at 4.97 and priority 10
        // at 4.9.
        EXPECT_FLOAT_EQ(fish->Transform().LocalPosition().z, 5.0f - 0.01f * static_cast<float>(fish->Priority()));
        EXPECT_TRUE(InBox(fish->Transform().LocalPosition()));
        EXPECT_TRUE(fish->AI()->IsMoving() || fish->AI()->IsResting());
    }
    EXPECT_FLOAT_EQ(Fish::Depth(10), 4.9f);
    // Half a minute of wandering and resting never leaves the box nor changes the depth.
    for (int frame = 0; frame < 1800; frame++)
    {
        t.Step();
        for (Fish* fish : fishes)
        {
            // ASSERT stops at the first bad frame rather than reporting the same fault for
            // hundreds of frames.
            ASSERT_TRUE(InBox(fish->Transform().LocalPosition())) << "frame " << frame;
            ASSERT_FLOAT_EQ(fish->Transform().LocalPosition().z, Fish::Depth(fish->Priority()));
        }
    }
}

TEST_F(FishFixture, WandersAndDashesAtTheirSpeedsFacingTheWayTheyGo)
{
    Fish& fish = SpawnReady(0);
    fish.AI()->Flee({100.0f, 100.0f, 0.0f}); // stops the wandering

    struct Case
    {
        const char* name;
        bool run;
        float draw; // where in its range the speed falls: 0 lowest, 1 highest
        // The distance over the speed: the slowest wander takes 0.5 / 0.2 = 2.5 seconds, the
        // fastest dash 0.5 / 0.8 = 0.625.
        double seconds;
    };

    // From (0, 0) to (0.3, 0.4): 0.5 units.
    const std::vector<Case> cases = {
        {"slowest wander", false, 0.0f, 0.5 / 0.2},
        {"fastest wander", false, 1.0f, 0.5 / 0.3},
        {"slowest dash", true, 0.0f, 0.5 / 0.6},
        {"fastest dash", true, 1.0f, 0.5 / 0.8},
    };
    for (const Case& c : cases)
    {
        // Replaced on each pass, before the move is made, because the speed is drawn when the move
        // starts.
        Framework::RandomHelper::SetRangeSource([&](float min, float max) { return min + (max - min) * c.draw; });
        fish.Transform().SetLocalPosition({0.0f, 0.0f, 5.0f});
        auto move = c.run ? fish.RunTo({0.3f, 0.4f, 5.0f}, {}) : fish.MoveTo({0.3f, 0.4f, 5.0f}, {});
        EXPECT_NEAR(move.Duration(), c.seconds, 1e-4) << c.name;
        EXPECT_TRUE(fish.Renderer()->Sprite()->FlipX()) << c.name << ": the art faces left";
        // Ends this move so that it can't pull the fish along while the next case measures its
        // own.
        move.Kill();
    }
    auto back = fish.MoveTo({-0.2f, 0.0f, 5.0f}, {});
    EXPECT_FALSE(fish.Renderer()->Sprite()->FlipX());
    back.Kill();
}

TEST_F(FishFixture, ATouchWithinAQuarterUnitSendsTheFishOffAndEveryFishAsksForARipple)
{
    DrawMiddles(); // each fish stays at (0.255, 0.225) while nothing scares it
    Fish& near = SpawnReady(0);
    Fish& other = SpawnReady(1);
    t.Advance(1.0);
    const Vector3 start = near.Transform().LocalPosition();
    // Guards the distances below, which are worked out from this spot.
    ASSERT_NEAR(start.x, 0.255f, 1e-5f);

    // 0.26 to the left is just outside the quarter unit: both fishes still ask for a ripple, but
    // neither moves.
    panel->TouchAt({start.x - 0.26f, start.y});
    t.Advance(1.0);
    EXPECT_EQ(panel->ripples.size(), 2u);
    EXPECT_NEAR(near.Transform().LocalPosition().x, start.x, 1e-5f);
    EXPECT_FALSE(near.Renderer()->IsBubbling());

    // 0.2 is inside the reach. The two new ripples are there before any frame runs, so the touch
    // is handled at once.
    panel->TouchAt({start.x - 0.2f, start.y});
    EXPECT_EQ(panel->ripples.size(), 4u);
    EXPECT_FLOAT_EQ(panel->ripples.back().z, other.Transform().Position().z) << "the ripple stands at the fish's depth";
    // The middle dash speed is 0.7, so 0.35 units take 0.5 seconds and 0.8 leaves some to spare.
    // The end at 0.605 is short of the wall at 0.75, so no sliding comes in.
    t.Advance(0.8);
    // Both stood at the same place, so both dash 0.35 to the right, away from the touch.
    EXPECT_NEAR(near.Transform().LocalPosition().x, start.x + 0.35f, 1e-4f);
    EXPECT_NEAR(other.Transform().LocalPosition().x, start.x + 0.35f, 1e-4f);
    EXPECT_TRUE(near.Renderer()->IsBubbling());
}

TEST(FishAI, FleeingSlidesAlongTheWallsAwayFromTheTouch)
{
    struct Case
    {
        const char* name;
        Vector3 fish;
        // The way the fish would dash if no wall were near.
        Vector3 direction;
        Vector3 touch;
        Vector3 expected;
    };

    // A dash is 0.35 long. From x 0.7 it would reach 1.05, which is 0.3 past the right wall at
    // 0.75, so the fish stops at the wall and goes 0.3 along it: y 0.1 becomes 0.4. It slides away
    // from the touch, up or right when the touch is level with it, and is clamped again: y 0.3
    // would become 0.6 and ends at 0.45.
    const std::vector<Case> cases = {
        {"open water", {0.2f, 0.2f, 5.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.2f, 5.0f}, {0.55f, 0.2f, 5.0f}},
        {"right wall, touch level: up",
         {0.7f, 0.1f, 5.0f},
         {1.0f, 0.0f, 0.0f},
         {0.6f, 0.1f, 5.0f},
         {0.75f, 0.4f, 5.0f}},
        {"right wall, up to the top", {0.7f, 0.3f, 5.0f}, {1.0f, 0.0f, 0.0f}, {0.6f, 0.3f, 5.0f}, {0.75f, 0.45f, 5.0f}},
        {"right wall, touch above: down to the floor",
         {0.7f, 0.1f, 5.0f},
         {1.0f, 0.0f, 0.0f},
         {0.6f, 0.3f, 5.0f},
         {0.75f, 0.0f, 5.0f}},
        {"left wall, touch below: up",
         {-0.2f, 0.2f, 5.0f},
         {-1.0f, 0.0f, 0.0f},
         {-0.1f, 0.1f, 5.0f},
         {-0.24f, 0.45f, 5.0f}},
        {"floor, touch level: right", {0.3f, 0.05f, 5.0f}, {0.0f, -1.0f, 0.0f}, {0.3f, 0.2f, 5.0f}, {0.6f, 0.0f, 5.0f}},
        {"floor, right and clamped", {0.7f, 0.05f, 5.0f}, {0.0f, -1.0f, 0.0f}, {0.6f, 0.2f, 5.0f}, {0.75f, 0.0f, 5.0f}},
        {"top, touch to the right: left",
         {0.3f, 0.4f, 5.0f},
         {0.0f, 1.0f, 0.0f},
         {0.5f, 0.2f, 5.0f},
         {0.0f, 0.45f, 5.0f}},
    };
    for (const Case& c : cases)
    {
        const Vector3 end = FishAI::FleeDestination(c.fish, c.direction, c.touch);
        EXPECT_NEAR(end.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(end.y, c.expected.y, 1e-5f) << c.name;
        EXPECT_NEAR(end.z, c.expected.z, 1e-5f) << c.name;
    }
}

TEST_F(FishFixture, ArrivalEffectsWaitUntilEveryScreenHasClosed)
{
    bool screenOpen = true;
    // The gate asks this function each time, so changing the flag below is enough to open or close
    // the screen.
    Game::ScreenGate::SetAnyScreenOpen([&]() { return screenOpen; });
    // This returns even though the fish is hidden, so the look loads without waiting for the gate.
    Fish& fish = SpawnReady(0, true);
    t.Advance(2.0);
    EXPECT_FALSE(fish.GetGameObject().ActiveSelf()) << "hidden while a screen is open";
    EXPECT_FALSE(fish.AI()->IsMoving());

    screenOpen = false;
    t.Step();
    t.Step();
    EXPECT_TRUE(fish.GetGameObject().ActiveSelf());
    EXPECT_FALSE(fish.AI()->IsMoving()) << "the fish swims once its arrival effect has played";
    t.Advance(1.0);
    EXPECT_TRUE(fish.AI()->IsMoving() || fish.AI()->IsResting());

    screenOpen = true;
    // One level adds a tenth to the scale, and a fish that already swims isn't stopped by the open
    // screen.
    fish.LevelUp(true);
    EXPECT_FLOAT_EQ(fish.Transform().LocalScale().x, 1.1f) << "the fish grows at once; only its effect waits";
    EXPECT_TRUE(fish.AI()->IsMoving() || fish.AI()->IsResting());
}
