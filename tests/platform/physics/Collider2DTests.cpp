/*
 * Checks that touching box colliders inform the handlers on both objects, once per contact and
 * only if at least one of the two boxes is a trigger. The tests build their scene through
 * World::Box, which gives an object a collider and a Recorder, then move or switch objects and
 * call Step. The recorders write into the one log of the World, so its contents after a step show
 * who was told and in which order.
 */
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "support/TestEngine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using Platform::GameObject;
using Platform::Physics::BoxCollider2D;
using Testing::TestEngine;

namespace {
/// Writes "<its object> < <the other object>" for every contact it is told of.
class Recorder final : public Platform::Component, public Platform::Physics::ITriggerHandler2D
{
public:
    std::vector<std::string>* log = nullptr;

    void OnTriggerEnter2D(BoxCollider2D& other) override
    {
        log->push_back(GetGameObject().Name() + " < " + other.GetGameObject().Name());
    }
};

struct World
{
    TestEngine t;
    std::vector<std::string> log;

    BoxCollider2D& Box(const std::string& name, float x, bool trigger)
    {
        GameObject& object = t.Engine().CreateGameObject(name);
        object.GetTransform().SetPosition({x, 0.0f, 0.0f});
        auto& collider = object.AddComponent<BoxCollider2D>();
        collider.SetTrigger(trigger);
        object.AddComponent<Recorder>().log = &log;
        return collider;
    }
};
} // namespace

TEST(Physics2D, ATriggerEnteredTellsBothObjectsOnceUntilTheContactEnds)
{
    World w;
    BoxCollider2D& fish = w.Box("Fish", 0.0f, true);
    BoxCollider2D& hook = w.Box("Hook", 5.0f, false);
    w.t.Step();
    EXPECT_TRUE(w.log.empty());

    // Boxes one unit wide centred at 0 and 0.9 overlap by 0.1. At 5 they were well apart.
    hook.GetTransform().SetPosition({0.9f, 0.0f, 0.0f});
    w.t.Step();
    // The second step sees the same overlap and must add nothing to the log.
    w.t.Step();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Fish < Hook", "Hook < Fish"}));

    // Leaving and coming back is a new contact; so is being enabled again while inside.
    hook.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    w.t.Step();
    hook.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    w.t.Step();
    EXPECT_EQ(w.log.size(), 4u);
    fish.SetEnabled(false);
    w.t.Step();
    fish.SetEnabled(true);
    w.t.Step();
    EXPECT_EQ(w.log.size(), 6u);
}

TEST(Physics2D, OnlyContactsWithATriggerCount)
{
    World w;
    w.Box("A", 0.0f, false);
    // A spans -0.5 to 0.5 and B spans 0.1 to 1.1, so they do overlap; the log stays empty because
    // neither is a trigger.
    w.Box("B", 0.6f, false);
    w.t.Step();
    EXPECT_TRUE(w.log.empty());
    BoxCollider2D& scaled = w.Box("Scaled", 3.0f, true);
    // Scaled to four units wide it reaches back over B.
    scaled.GetTransform().SetLocalScale({4.0f, 1.0f, 1.0f});
    // Scaled now spans 1 to 5, which meets B's edge at 1.1 but not A's at 0.5, so just one pair
    // reports.
    w.t.Step();
    EXPECT_EQ(w.log, (std::vector<std::string>{"B < Scaled", "Scaled < B"}));
}

TEST(Physics2D, AHandlerDestroyingTheOtherObjectStopsWhatItWouldHaveBeenTold)
{
    struct Eater final : Platform::Component, Platform::Physics::ITriggerHandler2D
    {
        void OnTriggerEnter2D(BoxCollider2D& other) override
        {
            Platform::Engine::Current().Destroy(other.GetGameObject());
        }
    };

    World w;
    BoxCollider2D& fish = w.Box("Fish", 0.0f, true);
    // Fish now has two handlers: its Recorder notes the contact and Eater destroys Hook. Hook's
    // own Recorder would have written "Hook < Fish", and the single entry shows it was not called.
    fish.GetGameObject().AddComponent<Eater>();
    w.Box("Hook", 0.0f, false);
    w.t.Step();
    w.t.Step();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Fish < Hook"}));
}
