/*
 * Follows clouds from the manager's pool across the sky and back. The fixture loads the real cloud
 * prefab and finds the clouds by searching the scenes for active objects, so the tests see what is
 * in the sky and not the manager's own counts. One test checks where the starting clouds are
 * placed, the other the timing of a single cloud and its successor. Positions are read after the
 * render pipeline's Prepare, which sets them for drawing.
 */
#include "app/GameTypes.h"
#include "framework/rewards/RandomHelper.h"
#include "game/scene/street/CloudsManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scenes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Game::Cloud;
using Game::CloudsManager;

namespace {

class CloudsFixture : public testing::Test
{
protected:
    CloudsFixture()
        : t(Testing::TestEngine::Options{TIDEMOOR_ASSETS_DIR})
    {
        App::RegisterGameTypes(t.Engine());
    }

    // The range source is static and would otherwise carry one test's rigged draws into the next.
    ~CloudsFixture() override { Framework::RandomHelper::SetRangeSource({}); }

    // Leaves Init to the caller, since the pool size, delays and camera range must be set before
    // it runs.
    CloudsManager& MakeManager(int startClouds, int poolSize)
    {
        auto& manager = t.Engine().CreateGameObject("Clouds").AddComponent<CloudsManager>();
        manager.SetPrefab(t.Engine().GetResources().Load<Platform::SceneLayout>("Cloud"));
        manager.SetPoolSize(poolSize);
        manager.SetStartClouds(startClouds);
        manager.SetSpawnDelays(10.0f, 20.0f);
        manager.SetCamera(0.0f, 30.0f, nullptr);
        return manager;
    }

    std::vector<Cloud*> Drifting() const
    {
        std::vector<Cloud*> clouds;
        for (auto* scene : const_cast<Testing::TestEngine&>(t).Engine().AllScenes())
        {
            for (const auto& object : scene->Objects())
            {
                // A cloud waiting in the pool is inactive, and a destroyed one may linger until a
                // step, so both are left out.
                if (auto* cloud = object->GetComponent<Cloud>();
                    cloud != nullptr && object->ActiveSelf() && !object->IsPendingDestroy())
                {
                    clouds.push_back(cloud);
                }
            }
        }
        return clouds;
    }

    Testing::TestEngine t;
};

} // namespace

TEST_F(CloudsFixture, OneFewerCloudThanAskedIsInTheSkyAtTheStart)
{
    struct Case
    {
        int startClouds;
        size_t placed;
    };

    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{5, 4}})
    {
        CloudsManager& manager = MakeManager(c.startClouds, 8);
        manager.Init();
        EXPECT_EQ(Drifting().size(), c.placed) << c.startClouds << " start clouds";
        for (Cloud* cloud : Drifting())
        {
            // Read as a drawn frame sees it: a cloud halfway is set for drawing only.
            t.Engine().GetRenderPipeline().Prepare();
            const auto at = cloud->Transform().Position();
            EXPECT_GE(at.x, -2.0f);
            EXPECT_LE(at.x, 1.5f);
            // The camera range 0 to 30 moved up by one unit.
            EXPECT_GE(at.y, 1.0f);
            EXPECT_LE(at.y, 31.0f);
            EXPECT_EQ(at.z, 100.0f);
            const auto scale = cloud->Renderer()->GetTransform().LocalScale();
            EXPECT_GE(scale.x, 0.5f);
            EXPECT_LE(scale.x, 0.9f);
            EXPECT_NEAR(scale.y - scale.x, 0.0f, 0.15f + 1e-5f);
        }
        // Destroying the manager doesn't clear the sky, so the clouds go one by one, from a list
        // that Drifting copied out. The step then completes the removal before the next case
        // counts.
        t.Engine().Destroy(manager.GetGameObject());
        for (Cloud* cloud : Drifting())
        {
            t.Engine().Destroy(cloud->GetGameObject());
        }
        t.Step();
    }
}

TEST_F(CloudsFixture, ACloudCrossesInAHundredSecondsAndTheNextComesAfterTheDrawnDelay)
{
    // Lowest draws, except that the second cloud is due half a second later than the first, so
    // that its retries fall between the frames where the first one arrives.
    int delays = 0;
    // The counter moves only on draws whose minimum is 10, which are the spawn delays. The first
    // gives 10 s, the second 10.5 s, and every other draw its minimum.
    Framework::RandomHelper::SetRangeSource(
        [&](float min, float) { return min == 10.0f && delays++ == 1 ? 10.5f : min; });
    CloudsManager& manager = MakeManager(1, 1);
    manager.Init();
    ASSERT_TRUE(Drifting().empty());
    t.Advance(9.9, 0.1);
    EXPECT_TRUE(Drifting().empty()) << "the first new cloud comes after the shortest delay, 10 s";
    t.Advance(0.2, 0.1);
    ASSERT_EQ(Drifting().size(), 1u);
    Cloud* cloud = Drifting().front();
    t.Engine().GetRenderPipeline().Prepare();
    EXPECT_NEAR(cloud->Transform().Position().x, -2.0f, 0.01f);
    // Fifty seconds at 0.04 units cover 2 units, from -2 to 0.
    t.Advance(50.0, 0.1);
    t.Engine().GetRenderPipeline().Prepare();
    EXPECT_NEAR(cloud->Transform().Position().x, 0.0f, 0.01f) << "0.04 units per second";
    // The pool holds one cloud: the next one waits for it, trying again every second.
    t.Advance(49.8, 0.1);
    // The first cloud left at 10 s and needs 100 s for its 4 units, so at 109.9 s it is still out
    // and at 110.3 s it is gone. The next was due at 20.5 s and retries on each half second, so it
    // leaves at 110.5 s. At 111.4 s it has drifted for 0.9 s, or 0.036 units, within the tolerance
    // below.
    EXPECT_EQ(Drifting().size(), 1u);
    t.Advance(0.4, 0.1);
    EXPECT_TRUE(Drifting().empty()) << "back in the pool at x = 2";
    t.Advance(1.1, 0.1);
    ASSERT_EQ(Drifting().size(), 1u) << "the waiting cloud goes out within a second";
    t.Engine().GetRenderPipeline().Prepare();
    EXPECT_NEAR(Drifting().front()->Transform().Position().x, -2.0f, 0.05f);
}
