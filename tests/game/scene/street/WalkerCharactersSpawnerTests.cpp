/*
 * Plays street walkers from the moment they are spawned until they are back in their pool,
 * checking direction, stops and speed on the way. The fixture loads one pool, and a helper builds
 * a spawner whose random draws are answered by a function, so a test decides whether a walker
 * passes by or visits. The draw source and the pool's sizes are shared state and must be set
 * before the walkers that depend on them come out. A second helper steps the engine and records
 * the first walker's path. One test uses seeded draws instead, to measure the share of visitors.
 */
#include "app/GameTypes.h"
#include "framework/equations/SimpleValueEquation.h"
#include "framework/rewards/RandomHelper.h"
#include "game/scene/street/CharacterRenderer.h"
#include "game/scene/street/WalkerCharacter.h"
#include "game/scene/street/WalkerCharacterAI.h"
#include "game/scene/street/WalkerCharactersPool.h"
#include "game/scene/street/WalkerCharactersSpawner.h"
#include "support/TestEngine.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

using Game::WalkerCharacter;
using Game::WalkerCharacterAI;
using Game::WalkerCharactersSpawner;
using EBehaviour = Game::WalkerCharacterAI::EBehaviour;

namespace {

class WalkersFixture : public testing::Test
{
protected:
    WalkersFixture()
        : t(Testing::TestEngine::Options{TIDEMOOR_ASSETS_DIR})
    {
        App::RegisterGameTypes(t.Engine());
        pool = t.Engine().GetResources().Load<Game::WalkerCharactersPool>("Walker1Pool");
    }

    // The range source is static and outlives the fixture, so an empty function is put back;
    // otherwise a later test in the same process would still draw from this one's script.
    ~WalkersFixture() override { Framework::RandomHelper::SetRangeSource({}); }

    /// A spawner whose draws are scripted: `draw(min, max)` answers each draw.
    WalkerCharactersSpawner& MakeSpawner(EBehaviour behaviour, std::function<float(float, float)> draw)
    {
        Framework::RandomHelper::SetRangeSource(std::move(draw));
        auto& spawner = t.Engine().CreateGameObject("Walkers").AddComponent<WalkerCharactersSpawner>();
        spawner.SetPools({pool});
        spawner.SetBehaviour(behaviour);
        // With a delay of 1000 just one walker comes out during a 40 s run, so front() keeps
        // meaning the same walker. A test that needs more of them sets a shorter delay afterwards.
        spawner.SetMinDelay(std::make_unique<Framework::SimpleValueEquation>(1000.0));
        spawner.SetSortingLayer(0, 7);
        return spawner;
    }

    /// Runs frames and keeps the places the spawner's first walker stood at.
    std::vector<Platform::Vector3> Follow(WalkerCharactersSpawner& spawner, double seconds)
    {
        std::vector<Platform::Vector3> path;
        const double end = seconds;
        for (double time = 0.0; time < end; time += 0.05)
        {
            t.Step(0.05);
            // Read as a drawn frame sees it: a walker halfway is set for drawing only.
            t.Engine().GetRenderPipeline().Prepare();
            const auto walkers = spawner.Walkers();
            // Once the walker has left, further frames add nothing, so the last entry is the last
            // place it was seen, however long the run goes on.
            if (!walkers.empty())
            {
                path.push_back(walkers.front()->Transform().LocalPosition());
            }
        }
        return path;
    }

    Testing::TestEngine t;
    Game::WalkerCharactersPool* pool = nullptr;
};

/// Lowest draws, except the visit draw and the watching time.
std::function<float(float, float)> Draws(float visit, float watch = 2.0f)
{
    // A draw is recognised by its exact range: Draws(0.9f) answers 0.9 to (0, 1) and 2 to (2, 5),
    // and any other range gets its minimum. If the drawing code changes one of those two ranges,
    // the script falls through to the minimum without an error.
    return [=](float min, float max) {
        if (min == 0.0f && max == 1.0f)
        {
            return visit;
        }
        if (min == 2.0f && max == 5.0f)
        {
            return watch;
        }
        return min;
    };
}

} // namespace

TEST_F(WalkersFixture, StreetWalkersPassByOrVisitTheTicketOffice)
{
    struct Case
    {
        const char* name;
        float visitDraw;
        bool movesLeft;
        bool visits;
        // Where the walker leaves the street: the far end for a passer-by, -0.9 for a visitor from
        // either side.
        float lastX;
    };

    // The draws 0.6 and 0.61 pin the limit: 0.6 still passes by, and a visit needs more.
    const std::vector<Case> cases = {
        {"passer-by from the right", 0.6f, true, false, -1.6f},
        {"passer-by from the left", 0.2f, false, false, 1.6f},
        {"visitor from the right", 0.61f, true, true, -0.9f},
        {"visitor from the left", 0.9f, false, true, -0.9f},
    };
    for (const Case& c : cases)
    {
        WalkerCharactersSpawner& spawner = MakeSpawner(EBehaviour::StreetWalker, Draws(c.visitDraw));
        // Has to be set before the step below, because the first walker comes out in that step.
        spawner.SetStartXPositions({c.movesLeft ? 1.6f : -1.6f});
        t.Step();
        ASSERT_EQ(spawner.Walkers().size(), 1u) << c.name;
        WalkerCharacter* walker = spawner.Walkers().front();
        t.Engine().GetRenderPipeline().Prepare();
        const auto start = walker->Transform().LocalPosition();
        // It has taken its first step in the frame it came.
        EXPECT_NEAR(start.x, c.movesLeft ? 1.6f : -1.6f, 0.25f / 60.0f + 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(start.y, 0.458f) << c.name;
        EXPECT_FLOAT_EQ(start.z, -5.0f) << c.name;
        EXPECT_EQ(walker->AI()->MovesLeft(), c.movesLeft) << c.name;
        EXPECT_EQ(walker->AI()->EntersAquarium(), c.visits) << c.name;
        EXPECT_EQ(walker->Renderer()->FacingRight(), !c.movesLeft) << c.name;
        EXPECT_STREQ(walker->Renderer()->Playing(), "walking") << c.name;
        EXPECT_FLOAT_EQ(walker->Renderer()->TimeScale(), 0.25f * 10.0f) << c.name;

        // Crossing the 3.2 units at 0.25 a second takes 12.8 s, so 40 s leaves room for a
        // visitor's detour too.
        const auto path = Follow(spawner, 40.0);
        ASSERT_FALSE(path.empty());
        // The walker is gone in the frame it arrives, so the last recorded place may fall short by
        // one 0.05 s frame, which is 0.0125 units.
        EXPECT_NEAR(path.back().x, c.lastX, 0.25f * 0.05f + 1e-4f) << c.name << ": a frame from where it leaves";
        bool atOffice = false;
        for (const auto& at : path)
        {
            atOffice = atOffice || (std::abs(at.y - 0.575f) < 1e-4f && std::abs(at.z - 7.0f) < 1e-4f);
        }
        EXPECT_EQ(atOffice, c.visits) << c.name << ": only visitors reach the office at depth 7";
        EXPECT_TRUE(spawner.Walkers().empty()) << c.name << ": back in its pool";
        // Every case builds its own spawner on the same pool, so the old one is removed and a
        // frame run before the next starts.
        t.Engine().Destroy(spawner.GetGameObject());
        t.Step();
    }
}

TEST_F(WalkersFixture, VisitorsBuyTicketsForASecondAndAquariumVisitorsWatchTheTank)
{
    WalkerCharactersSpawner& visitors = MakeSpawner(EBehaviour::StreetWalker, Draws(0.9f));
    visitors.SetStartXPositions({1.6f});
    t.Step();
    WalkerCharacter* walker = visitors.Walkers().front();
    // 1.35 units to the door at 0.25 units per second, then 0.1 across and 0.117 up at 0.15.
    const double toDoor = 1.35 / 0.25;
    // The slanted leg is hypot(0.2, 0.117), about 0.232 units, and takes about 1.54 s at 0.15
    // units a second.
    const double toOffice = std::hypot(0.2, 0.575 - 0.458) / (0.25 * 0.6);
    // Looks half a second into the one-second stop; the next advance of a second then lands about
    // half a second after it, so frame rounding cannot tip either check.
    t.Advance(toDoor + toOffice + 0.5, 0.05);
    t.Engine().GetRenderPipeline().Prepare();
    EXPECT_NEAR(walker->Transform().LocalPosition().x, 0.05f, 1e-3f);
    EXPECT_STREQ(walker->Renderer()->Playing(), "idle");
    t.Advance(1.0, 0.05);
    EXPECT_STREQ(walker->Renderer()->Playing(), "walking") << "off to -0.9 after a second";
    t.Engine().Destroy(visitors.GetGameObject());
    t.Step();

    WalkerCharactersSpawner& watchers = MakeSpawner(EBehaviour::AquariumWalker, Draws(0.0f, 3.0f));
    watchers.SetStartXPositions({-1.6f});
    t.Step();
    walker = watchers.Walkers().front();
    EXPECT_FALSE(walker->AI()->MovesLeft());
    t.Advance((1.6 - 0.5) / 0.25 + 0.1, 0.05);
    t.Engine().GetRenderPipeline().Prepare();
    EXPECT_NEAR(walker->Transform().LocalPosition().x, -0.5f, 1e-3f) << "in front of the tank";
    EXPECT_STREQ(walker->Renderer()->Playing(), "idle");
    // The scripted watch lasts 3 s. About 0.1 s of it has passed, so 2.8 s more is still inside it
    // and another 0.4 s is past its end.
    t.Advance(2.8, 0.05);
    EXPECT_STREQ(walker->Renderer()->Playing(), "idle");
    t.Advance(0.4, 0.05);
    EXPECT_STREQ(walker->Renderer()->Playing(), "walking");
}

TEST_F(WalkersFixture, AboutFourInTenStreetWalkersVisit)
{
    Framework::RandomHelper::Seed(21);
    // An empty function removes the script, so the draws come from the generator seeded above and
    // repeat on each run.
    WalkerCharactersSpawner& spawner = MakeSpawner(EBehaviour::StreetWalker, {});
    // With sizes 0 and 1 the pool can hand out all the walkers at once; no frame runs in between,
    // so none returns before the count.
    pool->SetSizes(0, 1);
    int visitors = 0;
    const int walkers = 1000;
    for (int i = 0; i < walkers; i++)
    {
        spawner.Spawn();
    }
    for (WalkerCharacter* walker : spawner.Walkers())
    {
        visitors += walker->AI()->EntersAquarium() ? 1 : 0;
    }
    EXPECT_EQ(spawner.Walkers().size(), static_cast<size_t>(walkers));
    // A visit needs a draw above 0.6 out of 0 to 1, hence 0.4. For 1000 walkers the standard
    // deviation is about 0.015, so 0.05 allows more than three of them.
    EXPECT_NEAR(visitors / static_cast<double>(walkers), 0.4, 0.05);
}

TEST_F(WalkersFixture, AnExhaustedPoolSkipsTheWalkerAndSpawningGoesOn)
{
    // Sizes 1 and 0 leave a single walker, so a second spawn finds nothing while it is out.
    pool->SetSizes(1, 0);
    WalkerCharactersSpawner& spawner = MakeSpawner(EBehaviour::StreetWalker, Draws(0.0f));
    spawner.SetStartXPositions({1.6f});
    spawner.SetMinDelay(std::make_unique<Framework::SimpleValueEquation>(2.0));
    t.Step();
    EXPECT_EQ(spawner.Walkers().size(), 1u);
    t.Advance(2.1, 0.05);
    EXPECT_EQ(spawner.Walkers().size(), 1u) << "the one walker is still out";
    // The crossing takes 12.8 s, so at 14.1 s the first walk is over and a later turn has sent the
    // same walker out again.
    t.Advance(12.0, 0.05);
    EXPECT_EQ(spawner.Walkers().size(), 1u) << "it came back and went out again";
}
