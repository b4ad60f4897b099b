/*
 * Follows components and game objects through creation, updates, sleep and destruction on a test
 * engine. Small component types append to one shared list as the engine calls them, and the
 * fixture points that list at a vector of its own for the length of a test. The tests then step
 * frames and compare the recorded order. Changes such as destruction are checked after a Step, so
 * a reference to a destroyed object must not be used past that point.
 */
#include "support/TestEngine.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using Testing::TestEngine;

namespace {
// Set by ObjectTest for the length of a test and null otherwise; the components below write
// through it unchecked, so they may live only inside a test of that fixture.
std::vector<std::string>* s_events = nullptr;

// Notes each lifecycle call with its tag but merely counts updates, so the last entry of the list
// stays the last lifecycle call however many frames have run.
class Recorder : public Platform::Component
{
public:
    Recorder() { WantUpdates(Platform::kUpdateEveryFrame); }

    // Awake and OnEnable run before AddComponent returns, so they are noted under this default; a
    // tag assigned afterwards shows from the next call on.
    std::string tag = "r";
    int updates = 0;

protected:
    void Awake() override { s_events->push_back(tag + ".Awake"); }

    void OnEnable() override { s_events->push_back(tag + ".OnEnable"); }

    void Start() override { s_events->push_back(tag + ".Start"); }

    void OnDisable() override { s_events->push_back(tag + ".OnDisable"); }

    void OnDestroy() override { s_events->push_back(tag + ".OnDestroy"); }

    void Update() override { updates++; }
};

/// Records its tag on every update; its execution order is set before it joins.
class Ordered : public Platform::Component
{
public:
    explicit Ordered(int order = 0)
    {
        WantUpdates(Platform::kUpdateEveryFrame);
        SetExecutionOrder(order);
    }

    std::string tag;
    // The update that sees this still notes its tag and then gives up updates.
    bool stopNextUpdate = false;

protected:
    void Update() override
    {
        s_events->push_back(tag);
        if (stopNextUpdate)
        {
            StopUpdates();
        }
    }
};

/// Records its tag on every update; can go to sleep and wake another from its update.
class Sleeper final : public Platform::Component
{
public:
    Sleeper() { WantUpdates(Platform::kUpdateEveryFrame); }

    std::string tag;
    bool sleepNow = false;
    // Not owned; the other component has to be alive when this one next updates.
    Sleeper* toWake = nullptr;

    // Gives the test and other sleepers a public way to WakeUpdates.
    void Wake() { WakeUpdates(); }

protected:
    void Update() override
    {
        s_events->push_back(tag);
        if (sleepNow)
        {
            // Cleared first, so that the component does not fall asleep again on the update after
            // it is woken.
            sleepNow = false;
            SleepUpdates();
        }
        if (toWake != nullptr)
        {
            // Taken out as it is used, so the other component is woken once and not on every
            // update.
            std::exchange(toWake, nullptr)->Wake();
        }
    }
};

// Carries the order in the type, because the tests call AddComponent without arguments and the
// order has to be set in the constructor.
template <int Order>
class OrderedAt final : public Ordered
{
public:
    OrderedAt()
        : Ordered(Order)
    { }
};
} // namespace

class ObjectTest : public testing::Test
{
protected:
    // The engine is a local of each test body and so is destroyed before TearDown; lifecycle calls
    // made while it shuts down still find the list.
    void SetUp() override { s_events = &events; }

    void TearDown() override { s_events = nullptr; }

    std::vector<std::string> events;
};

TEST_F(ObjectTest, ComponentLifecycleRunsInOrder)
{
    TestEngine t;
    auto& object = t.Engine().CreateGameObject("A");
    auto& recorder = object.AddComponent<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    t.Step();
    // Start waits for the first frame and comes before the update counted there.
    EXPECT_EQ(events.back(), "r.Start");
    EXPECT_EQ(recorder.updates, 1);
    object.SetActive(false);
    EXPECT_EQ(events.back(), "r.OnDisable");
    t.Step();
    EXPECT_EQ(recorder.updates, 1);
    object.SetActive(true);
    t.Step();
    EXPECT_EQ(recorder.updates, 2);
    t.Engine().Destroy(object);
    t.Step();
    EXPECT_EQ(events.back(), "r.OnDestroy");
}

TEST_F(ObjectTest, ReferenceToADestroyedObjectReadsAsGone)
{
    TestEngine t;
    auto& object = t.Engine().CreateGameObject("A");
    auto& recorder = object.AddComponent<Recorder>();
    // The plain references above dangle once the object is destroyed; a Ref can still be asked and
    // reads as empty.
    Platform::Ref<Platform::GameObject> objectRef(&object);
    Platform::Ref<Recorder> componentRef(&recorder);
    t.Engine().Destroy(object);
    t.Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST_F(ObjectTest, DestroyingAParentDestroysItsChildren)
{
    TestEngine t;
    auto& parent = t.Engine().CreateGameObject("Parent");
    auto& child = t.Engine().CreateGameObject("Child");
    child.GetTransform().SetParent(&parent.GetTransform());
    Platform::Ref<Platform::GameObject> childRef(&child);
    t.Engine().Destroy(parent);
    t.Step();
    EXPECT_FALSE(childRef);
}

TEST_F(ObjectTest, InactiveParentDeactivatesChildren)
{
    TestEngine t;
    auto& parent = t.Engine().CreateGameObject("Parent");
    auto& child = t.Engine().CreateGameObject("Child");
    child.GetTransform().SetParent(&parent.GetTransform());
    child.AddComponent<Recorder>().tag = "c";
    // Drops the Awake and OnEnable entries noted under the default tag, leaving just what the
    // parent's change causes.
    events.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(ObjectTest, FindObjectOfTypeSkipsInactiveObjects)
{
    TestEngine t;
    auto& hidden = t.Engine().CreateGameObject("Hidden");
    hidden.AddComponent<Recorder>();
    hidden.SetActive(false);
    EXPECT_EQ(t.Engine().FindObjectOfType<Recorder>(), nullptr);
    auto& shown = t.Engine().CreateGameObject("Shown");
    auto& recorder = shown.AddComponent<Recorder>();
    EXPECT_EQ(t.Engine().FindObjectOfType<Recorder>(), &recorder);
}

TEST_F(ObjectTest, WorldPositionFollowsParents)
{
    TestEngine t;
    auto& parent = t.Engine().CreateGameObject("Parent");
    auto& child = t.Engine().CreateGameObject("Child");
    child.GetTransform().SetParent(&parent.GetTransform());
    parent.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    child.GetTransform().SetLocalPosition({1.0f, 1.0f, 0.0f});
    auto p = child.GetTransform().Position();
    // The child's place is scaled by the parent and then moved: 10 + 2 * 1 = 12, and 0 + 2 * 1 = 2
    // for y.
    EXPECT_FLOAT_EQ(p.x, 12.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    child.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    // Setting a world position works the same sum backwards: (0 - 10) / 2 = -5.
    EXPECT_FLOAT_EQ(child.GetTransform().LocalPosition().x, -5.0f);
}

TEST_F(ObjectTest, ComponentsJoiningAfterOneLeftStillUpdateInExecutionOrder)
{
    // One of three ordered components leaves the updates (destroyed, or giving them up); one that
    // joins afterwards with an order between the others must still run between them.
    for (const bool destroy : {true, false})
    {
        SCOPED_TRACE(destroy ? "destroyed" : "stopped");
        events.clear();
        TestEngine t;
        t.Engine().CreateGameObject("A").AddComponent<OrderedAt<0>>().tag = "0";
        auto& leaving = t.Engine().CreateGameObject("B");
        auto& five = leaving.AddComponent<OrderedAt<5>>();
        five.tag = "5";
        t.Engine().CreateGameObject("C").AddComponent<OrderedAt<7>>().tag = "7";
        // All three must have joined the updates before one of them leaves.
        t.Step();
        if (destroy)
        {
            t.Engine().Destroy(leaving);
        }
        else
        {
            five.stopNextUpdate = true;
        }
        // In the stopped case the component updates once more in this frame and leaves from within
        // that update; in the other the object is destroyed.
        t.Step();
        t.Engine().CreateGameObject("D").AddComponent<OrderedAt<3>>().tag = "3";
        t.Step();
        // Drops the frame in which "3" joined, so that the comparison covers one settled frame.
        events.clear();
        t.Step();
        EXPECT_EQ(events, (std::vector<std::string>{"0", "3", "7"}));
    }
}

TEST_F(ObjectTest, ASleepingComponentWakesAtItsOwnPlaceInTheUpdates)
{
    // Asleep, a component is not called; woken, it runs where it ran before, in the same pass
    // when the pass has not reached its place yet, else from the next frame.
    TestEngine t;
    std::vector<Sleeper*> all;
    for (const char* tag : {"a", "b", "c"})
    {
        auto& sleeper = t.Engine().CreateGameObject(tag).AddComponent<Sleeper>();
        sleeper.tag = tag;
        all.push_back(&sleeper);
    }
    Sleeper& a = *all[0];
    Sleeper& b = *all[1];
    Sleeper& c = *all[2];
    // Returns a copy of the tags noted in one frame, since the next call clears the list.
    const auto frame = [&] {
        events.clear();
        t.Step();
        return events;
    };
    using Frame = std::vector<std::string>;
    // Lets the three start and settle in the order they joined before sleep comes into it.
    frame();
    b.sleepNow = true;
    EXPECT_EQ(frame(), (Frame{"a", "b", "c"})) << "called in the frame it goes to sleep in";
    EXPECT_EQ(frame(), (Frame{"a", "c"}));
    // "a" runs before "b", so the pass has not reached b's place when it is woken.
    a.toWake = &b;
    EXPECT_EQ(frame(), (Frame{"a", "b", "c"})) << "woken before its turn";
    b.sleepNow = true;
    frame();
    // "c" runs after "b", whose place has been passed by then; it has to wait for the next frame.
    c.toWake = &b;
    EXPECT_EQ(frame(), (Frame{"a", "c"})) << "woken after its turn";
    EXPECT_EQ(frame(), (Frame{"a", "b", "c"}));
    // Asleep and awake again between frames, and a later joiner still after it.
    b.sleepNow = true;
    frame();
    b.Wake();
    // Joins while "b" has just been woken but not yet run, and must still come after it.
    auto& d = t.Engine().CreateGameObject("d").AddComponent<Sleeper>();
    d.tag = "d";
    frame();
    EXPECT_EQ(frame(), (Frame{"a", "b", "c", "d"}));
}
