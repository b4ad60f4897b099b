/*
 * Runs motion components on engine time and compares their transforms at moments worked out from
 * durations and delays. The cyclic and rotating ones are created on an inactive object, filled
 * from JSON fields and then switched on, so that they begin with their fields in place. The
 * drifting one is set up through its setters and is followed until it removes its parent.
 */
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "support/TestEngine.h"
#include "toolkit/motions/CyclicMotions.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Platform;

namespace {

// A power of two, so half a second is exactly 32 frames with no rounding in the sum.
constexpr double kFrame = 1.0 / 64.0;

/// A motion component added switched off, given its fields, then switched on.
template <typename T>
T& MakeMotion(Testing::TestEngine& engine, const char* fields)
{
    GameObject& object = engine.Engine().CreateGameObject("Moving");
    object.SetActive(false);
    T& motion = object.AddComponent<T>();
    const auto json = nlohmann::json::parse(fields);
    // The reader is given a pointer to the parsed value, which therefore has to be a local that
    // lives through this call.
    motion.Deserialize(FieldReader(&json, "motion"));
    object.SetActive(true);
    return motion;
}

TEST(CyclicScale, GrowsAndShrinksTwiceAndStopsAtItsStart)
{
    Testing::TestEngine engine;
    auto& scale = MakeMotion<Toolkit::CyclicScale>(
        engine, R"({"_rescale": [0.2, 0.2, 0], "_duration": 0.5, "_inverseDuration": 0.5, "_repeat": 2})");
    Transform& transform = scale.GetTransform();
    engine.Advance(0.5, kFrame);
    EXPECT_NEAR(transform.LocalScale().x, 1.2f, 1e-3f);
    engine.Advance(0.5, kFrame);
    EXPECT_NEAR(transform.LocalScale().x, 1.0f, 1e-3f);
    // One repetition is the way out and back, a second in all.
    EXPECT_EQ(scale.Repetitions(), 1);
    engine.Advance(0.5, kFrame);
    EXPECT_NEAR(transform.LocalScale().y, 1.2f, 1e-3f);
    // Half a second finishes the second repetition; the rest shows that no third one begins.
    engine.Advance(2.0, kFrame);
    EXPECT_EQ(scale.Repetitions(), 2);
    EXPECT_NEAR(transform.LocalScale().x, 1.0f, 1e-3f);
    EXPECT_FALSE(scale.IsWaiting());
    EXPECT_EQ(transform.LocalScale().z, 1.0f);
}

TEST(CyclicMove, WithoutAnInverseLoopJumpsBackAndRepeats)
{
    Testing::TestEngine engine;
    auto& move = MakeMotion<Toolkit::CyclicMove>(engine, R"({"_translation": [0, 1, 0], "_duration": 0.5})");
    Transform& transform = move.GetTransform();
    for (int cycle = 0; cycle < 3; cycle++)
    {
        engine.Advance(0.25, kFrame);
        EXPECT_GT(transform.LocalPosition().y, 0.1f);
        EXPECT_LT(transform.LocalPosition().y, 0.9f);
        engine.Advance(0.25, kFrame);
        // At the turn the object may stand at 1 or be back at 0, so only the upper bound is
        // checked; a start that crept along with each cycle would break it.
        EXPECT_LE(transform.LocalPosition().y, 1.0f + 1e-4f) << "never beyond one step from the start";
    }
}

TEST(CyclicMove, ReturnsAfterItsInverseDelayAndWaitsItsDelayBeforeGoingAgain)
{
    Testing::TestEngine engine;
    auto& move = MakeMotion<Toolkit::CyclicMove>(
        engine,
        R"({"_translation": [2, 0, 0], "_duration": 0.5, "_inverseDuration": 0.5, "_inverseLoop": true,
            "_inverseDelay": 1, "_delay": 1})");
    Transform& transform = move.GetTransform();
    // The delay comes first: wait until 1 s, move until 1.5 s, wait until 2.5 s, return by 3 s,
    // wait until 4 s. So 2.4 s finds it at the far end and 3.5 s at rest at its start.
    engine.Advance(2.4, kFrame);
    EXPECT_NEAR(transform.LocalPosition().x, 2.0f, 1e-3f) << "waiting a second before the return";
    engine.Advance(1.1, kFrame);
    EXPECT_NEAR(transform.LocalPosition().x, 0.0f, 1e-3f);
}

TEST(CyclicMove, SwitchedOffDuringItsDelayNothingMoves)
{
    Testing::TestEngine engine;
    auto& move = MakeMotion<Toolkit::CyclicMove>(engine, R"({"_translation": [0, 1, 0], "_duration": 0.5,
        "_delay": 1})");
    engine.Advance(0.5, kFrame);
    move.GetGameObject().SetActive(false);
    // Long enough for the rest of the delay and the whole move, had they gone on.
    engine.Advance(2.0, kFrame);
    EXPECT_EQ(move.GetTransform().LocalPosition().y, 0.0f);
}

TEST(AutoRotate, SpinsAtItsSpeedPastAFullTurn)
{
    Testing::TestEngine engine;
    auto& rotate = MakeMotion<Toolkit::AutoRotate>(engine, R"({"_angularSpeed": [0, 0, 180]})");
    engine.Advance(2.5, kFrame);
    // 180 * 2.5 = 450, which is not wrapped to 90. One frame turns about 2.8 degrees, so the
    // tolerance lets no frame go missing.
    EXPECT_NEAR(rotate.GetTransform().LocalRotation(), 450.0f, 0.5f);
}

TEST(MoveAndDestroy, DriftsAndThenRemovesWhatItsModeNames)
{
    Testing::TestEngine engine;
    GameObject& parent = engine.Engine().CreateGameObject("Popup", nullptr, true);
    GameObject& child = engine.Engine().CreateGameObject("Amount", nullptr, true);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& drift = child.AddComponent<Toolkit::MoveAndDestroy>();
    drift.SetVelocity({0.0f, 100.0f});
    drift.SetDuration(1.0f);
    drift.SetMode(Toolkit::MoveAndDestroy::DestroyMode::Parent);
    // Turns false once the object is destroyed, where a plain reference would dangle.
    const Ref<GameObject> popup(&parent);
    engine.Advance(0.5, kFrame);
    EXPECT_NEAR(dynamic_cast<RectTransform&>(child.GetTransform()).AnchoredPosition().y, 50.0f, 2.0f);
    EXPECT_TRUE(popup);
    engine.Advance(0.6, kFrame);
    EXPECT_FALSE(popup);
}

} // namespace
