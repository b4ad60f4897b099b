/*
 * Takes a pool that is itself a loadable asset through one life cycle in a test engine: load,
 * pick, grow, place, return, clear. The component and asset types are registered first, because
 * the JSON sources refer to them by their registered names. The steps form a single sequence, so
 * each slot count and each returned pointer depends on the picks made before it.
 */
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "support/TestEngine.h"
#include "toolkit/pools/AssetObjectPool.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

class Cloud final : public Toolkit::WorldBehaviour
{ };

class CloudPool final : public Toolkit::AssetObjectPool<Cloud>
{ };

TEST(AssetObjectPool, GrowsByItsStepAndTakesBackWhatWasPicked)
{
    Testing::TestEngine engine;
    auto& e = engine.Engine();
    e.ComponentTypes().Register<Cloud>("PooledCloud");
    e.AssetTypes().Register<CloudPool>("CloudPool");
    e.GetResources().AddSource("Cloud", R"({"type": "SceneLayout", "fields": {"objects": [
          {"name": "Cloud", "components": [{"type": "PooledCloud"}]}]}})");
    // The pool starts with 2 slots and has a growth step of 2: two picks use it up, and the third
    // brings it to 2 + 2 = 4.
    e.GetResources().AddSource("Clouds", R"({"type": "CloudPool", "fields": {"_objectPrefab": "Cloud",
          "_objectPoolSize": 2, "_resizeObjectPoolOnDemand": 2}})");
    auto* pool = e.GetResources().Load<CloudPool>("Clouds");
    ASSERT_NE(pool, nullptr);
    Cloud* first = pool->PickFromPool();
    Cloud* second = pool->PickFromPool();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(pool->SlotCount(), 2u);
    Cloud* third = pool->PickFromPool();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(pool->SlotCount(), 4u) << "the third pick grows the pool by two";

    GameObject& sky = e.CreateGameObject("Sky");
    Cloud* placed = pool->PickFromPoolAndSetInWorld(&sky.GetTransform(), {3.0f, 4.0f, 0.0f}, false);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->GetGameObject().ActiveSelf());
    EXPECT_EQ(placed->GetTransform().Parent(), &sky.GetTransform());
    EXPECT_EQ(placed->GetTransform().LocalPosition(), (Vector3{3.0f, 4.0f, 0.0f}));

    // All four instances are out by now, so the returned one is the only one the next pick can
    // give without growing.
    pool->ReturnToPool(*first);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool->PickFromPool(), first);
    pool->Clear();
    EXPECT_FALSE(pool->IsBuilt());
    EXPECT_TRUE(second->IsAlive()) << "handed-out instances stay";
}

} // namespace
