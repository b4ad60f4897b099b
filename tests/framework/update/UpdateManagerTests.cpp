/*
 * Checks the subscriber list on its own, then the two managers that dispatch it once per engine
 * step, and the singleton lookup that creates those managers on demand. The list tests need no
 * engine; the others build a TestEngine first, because the managers live on its game objects.
 * Counter records its calls and can run a callback from inside the dispatch, which is how the
 * tests change the list midway or record an order. Subscribers are held by address, so they are
 * removed before they go out of scope.
 */
#include "framework/update/UpdateManager.h"
#include "support/TestEngine.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using Framework::IUpdatable;
using Framework::UpdateManager;
using Testing::TestEngine;

namespace {
struct Counter final : IUpdatable
{
    int calls = 0;
    std::function<void()> onUpdate;

    void OnUpdate() override
    {
        calls++;
        // Calling an empty std::function throws, and many tests leave it unset.
        if (onUpdate)
        {
            onUpdate();
        }
    }
};
} // namespace

TEST(UpdateList, AddAndRemoveKeepFirstAndLast)
{
    Framework::UpdateList<IUpdatable> list;
    Counter a;
    Counter b;
    Counter x;
    list.Add(a);
    EXPECT_EQ(list.First(), &a);
    EXPECT_EQ(list.Last(), &a);
    list.Remove(&a);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    list.Add(a);
    list.Add(b);
    // The list is now x, a, b; inserting before the head has to move First as well.
    list.AddBefore(x, a);
    EXPECT_EQ(list.First(), &x);
    list.Remove(&x);
    list.AddAfter(x, b);
    EXPECT_EQ(list.Last(), &x);
    list.Remove(&x);
    list.AddFirst(x);
    EXPECT_EQ(list.First(), &x);
    // Removing null or something that was not added is allowed and leaves x, a, b in place, hence
    // the total of 3.
    list.Remove(nullptr);
    Counter unlisted;
    list.Remove(&unlisted);
    int total = 0;
    list.Dispatch([&](IUpdatable&) { total++; });
    EXPECT_EQ(total, 3);
}

TEST(UpdateList, SubscribersMayLeaveDuringDispatch)
{
    Framework::UpdateList<IUpdatable> list;
    Counter a;
    auto b = std::make_unique<Counter>();
    Counter c;
    list.Add(a);
    list.Add(*b);
    list.Add(c);
    // a removes and destroys its successor; b removes itself never runs.
    a.onUpdate = [&] {
        // Unlinked before it is destroyed, while the dispatch stands on a; the walk must then go
        // on to c without touching the freed successor.
        list.Remove(b.get());
        b.reset();
    };
    c.onUpdate = [&] {
        list.Remove(&c);
    };
    list.Dispatch([](IUpdatable& s) { s.OnUpdate(); });
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(c.calls, 1);
    // The second pass reaches a alone, since c took itself out while it was being called in the
    // first.
    list.Dispatch([](IUpdatable& s) { s.OnUpdate(); });
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(c.calls, 1);
}

TEST(UpdateManager, DispatchesEveryFrameWithTheMeasuredRealTime)
{
    TestEngine t;
    Counter counter;
    UpdateManager::Instance()->Add(counter);
    t.Step(0.25);
    t.Step(0.5);
    EXPECT_EQ(counter.calls, 2);
    // The value is the length of the latest frame, 0.5, not the 0.75 seconds passed in total.
    EXPECT_FLOAT_EQ(UpdateManager::Instance()->RealDeltaTime(), 0.5f);
    UpdateManager::Instance()->Remove(&counter);
}

TEST(UpdateManager, LateManagerRunsAfterTheUpdateManager)
{
    TestEngine t;
    std::vector<std::string> order;

    struct Late final : Framework::ILateUpdatable
    {
        // A local struct cannot use the enclosing function's variables, so it gets the vector by
        // pointer.
        std::vector<std::string>* order;

        void OnLateUpdate() override { order->push_back("late"); }
    } late;

    late.order = &order;
    Counter early;
    early.onUpdate = [&] {
        order.push_back("update");
    };
    // The late subscriber is added first on purpose: the order must come from the managers, not
    // from who subscribed earlier.
    Framework::LateUpdateManager::Instance()->Add(late);
    UpdateManager::Instance()->Add(early);
    t.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"update", "late"}));
    Framework::LateUpdateManager::Instance()->Remove(&late);
    UpdateManager::Instance()->Remove(&early);
}

TEST(Singleton, HasInstanceNeverCreatesAndInstanceIsFoundOrCreated)
{
    TestEngine t;
    // Asked before Instance(), which would create the manager and hide a HasInstance that creates
    // one too.
    EXPECT_FALSE(UpdateManager::HasInstance());
    UpdateManager* created = UpdateManager::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(UpdateManager::HasInstance());
    EXPECT_EQ(created->GetGameObject().Name(), "UpdateManager");
    EXPECT_EQ(UpdateManager::Instance(), created);
}

TEST(Singleton, SecondComponentDoesNotReplaceTheFirst)
{
    TestEngine t;
    UpdateManager* first = UpdateManager::Instance();
    auto& object = t.Engine().CreateGameObject("Another");
    // The newcomer must not take over, or the subscribers of the first manager would no longer be
    // found through Instance().
    object.AddComponent<UpdateManager>();
    EXPECT_EQ(UpdateManager::Instance(), first);
}

TEST(Singleton, AfterQuitInstanceAnswersNullAndCreatesNothing)
{
    TestEngine t;
    UpdateManager::Instance();
    // Once the application quits, a late caller gets null instead of a new object in an engine
    // that is shutting down.
    t.Engine().GetApplication().Quit();
    EXPECT_EQ(UpdateManager::Instance(), nullptr);
    EXPECT_FALSE(UpdateManager::HasInstance());
}

TEST(Singleton, PerSceneInstanceIsMadeAgainInANewEngine)
{
    {
        // Scoped so that the first engine is destroyed before the second starts; its quit state
        // must not carry over.
        TestEngine t;
        UpdateManager::Instance();
        t.Engine().GetApplication().Quit();
    }
    TestEngine t;
    EXPECT_FALSE(UpdateManager::HasInstance());
    EXPECT_NE(UpdateManager::Instance(), nullptr);
}

TEST(UpdateManager, DisablingOrHoldingStopsTheDispatchAndTheRestartMeasuresAFreshFrame)
{
    TestEngine t;
    Counter counter;
    UpdateManager* manager = UpdateManager::Instance();
    manager->Add(counter);
    t.Step(0.1);
    manager->SetEnabled(false);
    t.Advance(5.0, 0.5);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(UpdateManager::Instance(), manager);
    manager->SetEnabled(true);
    // The 5 disabled seconds are left out: this frame measures 0.25, not 5.25.
    t.Step(0.25);
    EXPECT_EQ(counter.calls, 2);
    EXPECT_FLOAT_EQ(manager->RealDeltaTime(), 0.25f);

    manager->Hold();
    manager->Hold();
    // Holds are counted, so one release out of two leaves the manager held through the next 3
    // seconds.
    manager->Release();
    t.Advance(3.0, 0.5);
    EXPECT_EQ(counter.calls, 2);
    manager->Release();
    manager->Release(); // one too many changes nothing
    // If the surplus release had pushed the count below zero, a zero check would keep this frame
    // from dispatching. The held time is left out here as well.
    t.Step(0.2);
    EXPECT_EQ(counter.calls, 3);
    EXPECT_FLOAT_EQ(manager->RealDeltaTime(), 0.2f);
    manager->Remove(&counter);
}
