/*
 * Checks a pool that lives as a component in the world: running dry, growing, placing, returning,
 * clearing, and coping with instances destroyed behind its back. The fixture supplies an engine
 * and a configured pool, and the tests then compare instance pointers and slot counts. Pointer
 * identity shows whether the pool reused an instance or made another one.
 */
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "support/TestEngine.h"
#include "toolkit/pools/ObjectPool.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

class Coin final : public Toolkit::WorldBehaviour
{ };

class CoinPool final : public Toolkit::WorldObjectPool<Coin>
{ };

class ObjectPoolTest : public ::testing::Test
{
protected:
    // Sets prefab, size and growth step before the first pick, because picking is what builds a
    // pool that is not yet built. A grow value of 0 makes the size fixed.
    CoinPool& MakePool(int size, int grow)
    {
        auto& engine = _engine.Engine();
        engine.ComponentTypes().Register<Coin>("PooledCoin");
        engine.GetResources().AddSource("Coin", R"({"type": "SceneLayout", "fields": {"objects": [
              {"name": "Coin", "components": [{"type": "PooledCoin"}]}]}})");
        auto& pool = engine.CreateGameObject("Pool").AddComponent<CoinPool>();
        pool.SetPrefab(engine.GetResources().Load<SceneLayout>("Coin"));
        pool.SetPoolSize(size);
        pool.SetResizeOnDemand(grow);
        return pool;
    }

    // Googletest constructs a new fixture for each test, so registered types, sources and objects
    // do not carry over between tests.
    Testing::TestEngine _engine;
};

} // namespace

TEST_F(ObjectPoolTest, AFixedPoolRunsDryAndHandsOutWhatComesBack)
{
    auto& pool = MakePool(3, 0);
    std::set<Coin*> picked;
    for (int i = 0; i < 3; i++)
    {
        // The argument does not pin the pick to slot 0: three picks with 0 must give three
        // different instances, which the set confirms by its size. Picked instances are still
        // switched off.
        Coin* coin = pool.PickFromPool(0);
        ASSERT_NE(coin, nullptr);
        EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
        picked.insert(coin);
    }
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_EQ(pool.PickFromPool(0), nullptr);
    EXPECT_EQ(pool.SlotCount(), 3u);

    Coin* back = *picked.begin();
    pool.ReturnToPool(*back);
    EXPECT_EQ(pool.PickFromPool(0), back);
}

TEST_F(ObjectPoolTest, AGrowingPoolAddsItsStepAndHandsOutTheFirstNewInstance)
{
    auto& pool = MakePool(2, 2);
    Coin* first = pool.PickFromPool(0);
    Coin* second = pool.PickFromPool(0);
    Coin* third = pool.PickFromPool(0);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(pool.SlotCount(), 4u);
    // The fourth slot still holds the other new instance.
    EXPECT_NE(pool.PickFromPool(3), nullptr);
    EXPECT_EQ(pool.SlotCount(), 4u);
}

TEST_F(ObjectPoolTest, PlacingSwitchesOnUnderTheParentAndReturningDetachesAndSwitchesOff)
{
    auto& pool = MakePool(1, 0);
    auto& parent = _engine.Engine().CreateGameObject("Floor").GetTransform();
    parent.SetLocalPosition({10.0f, 20.0f, 0.0f});

    // With false the position counts from the parent: (10, 20) + (1, 2) puts the coin at (11, 22)
    // in the world.
    Coin* coin = pool.PickFromPoolAndSetInWorld(&parent, {1.0f, 2.0f, 0.0f}, false);
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->GetGameObject().ActiveSelf());
    EXPECT_EQ(coin->Transform().Parent(), &parent);
    EXPECT_FLOAT_EQ(coin->Transform().Position().x, 11.0f);
    EXPECT_FLOAT_EQ(coin->Transform().Position().y, 22.0f);
    EXPECT_EQ(pool.PickFromPoolAndSetInWorld(&parent, {}, 0.0f, true), nullptr);

    // A pool that is already full keeps no second copy: the stray stays off and outside.
    auto& stray = _engine.Engine().CreateGameObject("Stray").AddComponent<Coin>();
    stray.Transform().SetParent(&parent);
    // The order matters: the coin goes back first and fills the only slot, so the stray meets a
    // full pool.
    pool.ReturnToPool(*coin);
    pool.ReturnToPool(stray);
    EXPECT_EQ(stray.Transform().Parent(), nullptr);
    EXPECT_FALSE(stray.GetGameObject().ActiveSelf());
    EXPECT_EQ(coin->Transform().Parent(), nullptr);
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.PickFromPool(0), coin);
    // A null here proves that the stray was not stored.
    EXPECT_EQ(pool.PickFromPool(0), nullptr);
}

TEST_F(ObjectPoolTest, ClearDestroysOnlyTheInstancesItHolds)
{
    auto& pool = MakePool(3, 0);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<Coin> first = pool.PickFromPool(0);
    Ref<Coin> second = pool.PickFromPool(0);
    Ref<Coin> held = pool.PickFromPool(0);
    pool.ReturnToPool(*held);
    pool.Clear();
    // The results are read after a step, so the test holds even if destruction waits for the
    // frame.
    _engine.Step();
    EXPECT_FALSE(held);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_FALSE(pool.IsBuilt());
    // The next pick builds the pool again.
    EXPECT_NE(pool.PickFromPool(0), nullptr);
    EXPECT_EQ(pool.SlotCount(), 3u);
}

TEST_F(ObjectPoolTest, AnInstanceDestroyedElsewhereLeavesAnEmptySlotThatReturnsRefill)
{
    auto& pool = MakePool(2, 0);
    pool.Initialize();
    Coin* first = pool.PickFromPool(0);
    // The instance is back in its slot when it is destroyed, so the pool is left holding a dead
    // entry.
    pool.ReturnToPool(*first);
    _engine.Engine().Destroy(first->GetGameObject());
    _engine.Step();

    // One live instance remains of two. The pick has to pass over the dead entry to find it, and
    // the next pick gives null instead of building a replacement.
    Coin* other = pool.PickFromPool(0);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(pool.PickFromPool(0), nullptr);
    pool.ReturnToPool(*other);
    EXPECT_EQ(pool.PickFromPool(0), other);
}
