/*
 * Plays easing animations in frames of fixed length and checks their start, update and end events
 * together with the values they write to a label, an image or a transform. Recorders subscribe
 * before the animation is played, because the start event is already raised inside that call. The
 * first value belongs to time zero, so two frames after the call an animation stands at a quarter
 * of a second.
 */
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/TestEngine.h"
#include "toolkit/easing/EasingAnimation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Toolkit;
using Curve = EasingCurves::Curve;

namespace {

/// Frames of an eighth of a second, so that game time adds up exactly.
constexpr double kFrame = 0.125;

class EasingAnimationTest : public ::testing::Test
{
protected:
    template <typename T>
    T& Make(const char* name = "Animated")
    {
        return _engine.Engine().CreateGameObject(name).AddComponent<T>();
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; i++)
        {
            _engine.Step(kFrame);
        }
    }

    double Now() { return _engine.Engine().GetTime().GameTime(); }

    Testing::TestEngine _engine;
};

/// Counts an animation's events and keeps the value seen at each update.
struct Recorder
{
    // The handlers capture this, so a recorder has to stay where it was built for as long as the
    // animation can raise events. Without a value animation only the counters are filled.
    explicit Recorder(EasingAnimation& animation, const ValueEasingAnimation* value = nullptr)
    {
        subscriptions.push_back(animation.OnStart().Subscribe([this](IEffectable&) { starts++; }));
        subscriptions.push_back(animation.OnUpdate().Subscribe([this, value](IEffectable&) {
            updates++;
            if (value != nullptr)
            {
                values.push_back(value->CurrentValue());
            }
        }));
        subscriptions.push_back(animation.OnEnd().Subscribe([this](IEffectable&) { ends++; }));
    }

    int starts = 0;
    int updates = 0;
    int ends = 0;
    std::vector<double> values;
    std::vector<Platform::Subscription> subscriptions;
};

} // namespace

TEST_F(EasingAnimationTest, AValueAnimationRaisesStartOnceUpdateEachFrameAndEndsOnItsEndValue)
{
    auto& animation = Make<ValueEasingAnimation>();
    animation.SetDuration(1.0);
    animation.SetCurve(Curve::Linear);
    animation.SetStartValue(0.0);
    animation.SetEndValue(100.0);
    Recorder record(animation, &animation);

    animation.Play();
    EXPECT_EQ(record.starts, 1);
    // Seven frames make 0.875 s, just short of the duration. The next three run past 1 s, so an
    // extra update or a second end would show.
    Step(7);
    EXPECT_EQ(record.ends, 0);
    Step(3);

    EXPECT_EQ(record.starts, 1);
    EXPECT_EQ(record.ends, 1);
    // Nine values for eight frames: the start value at time zero, then a rise of 12.5 a frame up
    // to exactly 100.
    const std::vector<double> expected = {0, 12.5, 25, 37.5, 50, 62.5, 75, 87.5, 100};
    EXPECT_EQ(record.values, expected);
    EXPECT_EQ(animation.CurrentValue(), 100.0);
}

TEST_F(EasingAnimationTest, DestroyingTheOwnerMidAnimationStopsItsRoutine)
{
    auto& object = _engine.Engine().CreateGameObject("Counter");
    object.AddComponent<Platform::UI::Label>();
    auto& animation = object.AddComponent<TextValueEasingAnimation>();
    animation.SetDuration(1.0);
    animation.SetChangeValue(500.0);
    Recorder record(animation);
    const Platform::ScheduleHandle routine = animation.PlayCoroutine();
    Step(2);
    ASSERT_TRUE(_engine.Engine().GetScheduler().IsPending(routine));

    // A screen closed mid-animation: the object goes at the end of this frame, and nothing may be
    // written to its label afterwards.
    _engine.Engine().Destroy(object);
    Step();
    // Taken only after the frame that removes the object, since that frame may still have updated.
    const int updatesBefore = record.updates;
    // Twelve frames are 1.5 s, more than was left of the 1 s animation, so a routine still running
    // would have ended.
    Step(12);

    EXPECT_FALSE(_engine.Engine().GetScheduler().IsPending(routine));
    EXPECT_EQ(record.updates, updatesBefore);
    EXPECT_EQ(record.ends, 0);
}

TEST_F(EasingAnimationTest, TextShowsTheValueInItsNumericFormat)
{
    struct Case
    {
        double value;
        const char* format;
        const char* shown;
    };

    // Halves round away from zero, so 41.5 gives 42 and -41.5 gives -42. The value 2.25 is exact
    // in binary and therefore a true half, shown as 2.3. A result of zero loses its minus sign,
    // and an unknown format falls back to the plain number.
    const Case cases[] = {
        {41.6, "0", "42"},
        {41.5, "0", "42"},
        {-41.5, "0", "-42"},
        {-0.4, "0", "0"},
        {1234.567, "0.00", "1234.57"},
        {1234.5, "N0", "1,235"},
        {-1234567.0, "N0", "-1,234,567"},
        {2.25, "F1", "2.3"},
        {7.0, "bogus", "7"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(TextValueEasingAnimation::Format(c.value, c.format), c.shown) << c.value << " in " << c.format;
    }

    auto& object = _engine.Engine().CreateGameObject("Coins");
    auto& label = object.AddComponent<Platform::UI::Label>();
    auto& animation = object.AddComponent<TextValueEasingAnimation>();
    animation.SetDuration(0.5);
    animation.SetChangeValue(41.6);
    animation.Play();
    Step(5);
    EXPECT_EQ(label.Text(), "42");
}

TEST_F(EasingAnimationTest, AMoveThatOnlyChangesYLeavesXAndZWhereTheyAre)
{
    auto& animation = Make<MoveToEasingAnimation>();
    // X and z differ from the zeros in the start and end positions, so a write to either axis
    // would show.
    animation.Transform().SetLocalPosition({5.0f, 1.0f, 7.0f});
    animation.SetDuration(0.5);
    animation.Y()._curve = Curve::QuadEaseOut;
    animation.SetStartPosition({0.0f, 1.0f, 0.0f});
    animation.SetEndPosition({0.0f, 3.0f, 0.0f});
    animation.Play();
    Step(2);
    // Halfway through, the ease-out has covered 0.75 of the way: 1 + 2 * 0.75 = 2.5.
    EXPECT_FLOAT_EQ(animation.Transform().LocalPosition().y, 2.5f);
    Step(3);
    const Platform::Vector3 at = animation.Transform().LocalPosition();
    EXPECT_FLOAT_EQ(at.x, 5.0f);
    EXPECT_FLOAT_EQ(at.y, 3.0f);
    EXPECT_FLOAT_EQ(at.z, 7.0f);
}

TEST_F(EasingAnimationTest, ScaleAndFillWriteTheCurrentValueToTheScene)
{
    auto& scale = Make<ScaleEasingAnimation>();
    scale.Transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    scale.SetDuration(0.5);
    // Takes over the scale of 2 set above, so it has to come after that line.
    scale.SetStartScaleAsCurrentScale();
    scale.SetEndValue(3.0);

    auto& object = _engine.Engine().CreateGameObject("Bar");
    auto& image = object.AddComponent<Platform::UI::Image>();
    auto& fill = object.AddComponent<FillAmountImageEasingAnimation>();
    fill.SetMaxValue(4.0f);
    fill.SetDuration(0.5);
    fill.SetEndValue(2.0);

    scale.Play();
    fill.Play();
    Step(2);
    EXPECT_FLOAT_EQ(scale.Transform().LocalScale().z, 2.5f);
    // The fill is the value over the maximum: halfway 1 / 4 = 0.25, at the end 2 / 4 = 0.5.
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
    Step(3);
    EXPECT_FLOAT_EQ(scale.Transform().LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
}

TEST_F(EasingAnimationTest, ASequencePlaysItsAnimationsOneAfterAnother)
{
    auto& first = Make<ValueEasingAnimation>("First");
    auto& second = Make<ValueEasingAnimation>("Second");
    for (auto* member : {&first, &second})
    {
        member->SetDuration(0.5);
        member->SetChangeValue(1.0);
    }
    Recorder secondRecord(second);
    auto& sequence = Make<SequenceEasingAnimation>("Sequence");
    sequence.SetAnimations({&first, &second});
    Recorder record(sequence);
    double endedAt = -1.0;
    auto onEnd = sequence.OnEnd().Subscribe([&](IEffectable&) { endedAt = Now(); });

    const double started = Now();
    sequence.Play();
    Step(3);
    EXPECT_EQ(secondRecord.starts, 0);
    EXPECT_TRUE(_engine.StepUntil([&] { return record.ends > 0; }, 40, kFrame));

    EXPECT_EQ(record.starts, 1);
    // The sequence updates once for each of its two animations, not once a frame.
    EXPECT_EQ(record.updates, 2);
    EXPECT_EQ(record.ends, 1);
    EXPECT_EQ(secondRecord.ends, 1);
    // Two halves of a second add up to 1 s, and the tolerance lets the hand-over cost up to two
    // frames.
    EXPECT_NEAR(endedAt - started, 1.0, 2 * kFrame + 1e-9);
}

TEST_F(EasingAnimationTest, AZeroDurationShowsTheEndValueInItsFirstStep)
{
    auto& animation = Make<MultiEasingAnimation>();
    // Each entry begins with its start and its change, so the end values are 1 + 2 = 3 and 0 - 4 =
    // -4.
    animation.Infos() = {EasingInfo{1.0, 2.0, Curve::QuadEaseIn, 0.0}, EasingInfo{0.0, -4.0, Curve::Linear, 0.0}};
    Recorder record(animation);
    const Platform::ScheduleHandle routine = animation.PlayCoroutine();
    // The whole run happens inside the call, without an engine step, so there is no pending
    // routine to hand back.
    EXPECT_FALSE(routine.IsValid());
    EXPECT_EQ(record.ends, 1);
    EXPECT_EQ(animation.Infos()[0].CurrentValue(), 3.0);
    EXPECT_EQ(animation.Infos()[1].CurrentValue(), -4.0);
}
