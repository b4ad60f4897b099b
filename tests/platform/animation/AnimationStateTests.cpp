/*
 * Plays keyframe animations from a JSON asset and checks the resulting poses and callbacks. The
 * engine's resources load the asset, an AnimationState samples it on numbered tracks as Update
 * adds time, and Pose gives an entry per part, with the part's own values and figure values that
 * include its parent. Fixture supplies the loaded fish and a state whose callbacks are noted as
 * strings, so a test can compare their order as well as the pose. Later cases set a state with
 * listeners against one without, load faulty data, and run the animator component on the frame
 * loop.
 */
#include "platform/animation/AnimationComponents.h"
#include "platform/animation/AnimationState.h"
#include "support/TestEngine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using Platform::Animation::AnimationState;
using Platform::Animation::SkeletonData;

namespace {

// A fish: a body with a tail; "swim" wags the tail and fires "splash" half way; "blink" tints
// the body; "jump" raises it once.
constexpr const char* kFish = R"({"type": "SkeletonData", "fields": {
    "parts": [
        {"name": "body", "sprite": "Fish/Body", "x": 10, "y": 0},
        {"name": "tail", "parent": "body", "sprite": "Fish/Tail", "x": -5, "order": -1}
    ],
    "animations": [
        {"name": "swim", "duration": 1.0,
         "timelines": [
            {"part": "tail", "property": "rotation",
             "keys": [{"time": 0, "value": -20}, {"time": 0.5, "value": 20, "ease": "InOutQuad"}, {"time": 1, "value": -20}]},
            {"part": "tail", "property": "sprite", "keys": [{"time": 0, "value": "Fish/Tail"}, {"time": 0.5, "value": "Fish/Tail2"}]}
         ],
         "events": [{"time": 0.5, "name": "splash"}]},
        {"name": "blink", "timelines": [
            {"part": "body", "property": "color", "keys": [{"time": 0, "value": "#FFFFFF"}, {"time": 0.2, "value": "#FF0000"}]}]},
        {"name": "jump", "timelines": [
            {"part": "body", "property": "y", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 100}]},
            {"part": "body", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}]}]}
    ]}})";

// The order in the constructor matters: the types must be registered before Load can build a
// SkeletonData, and the state needs its data before a test names an animation. Both handlers
// capture this, so a Fixture has to stay where it was built and must not be copied or moved.
struct Fixture
{
    // Declared first and so destroyed last: fish points to an asset loaded by this engine's
    // resources, and the state below works on it.
    Testing::TestEngine t;
    const SkeletonData* fish = nullptr;
    // Both handlers write here in the order they are called: "0:splash" is an event on track 0,
    // "0:end swim" a completion. Declared before the subscriptions, it is still there when they
    // disconnect.
    std::vector<std::string> calls;
    AnimationState state;
    Platform::Subscription events;
    Platform::Subscription completes;

    Fixture()
    {
        Platform::Animation::RegisterAnimationTypes(t.Engine().AssetTypes(), t.Engine().ComponentTypes());
        t.Engine().GetResources().AddSource("Fish", kFish);
        fish = t.Engine().GetResources().Load<SkeletonData>("Fish");
        state.SetData(fish);
        events = state.OnEvent().Subscribe(
            [this](int track, const std::string& name) { calls.push_back(std::to_string(track) + ":" + name); });
        completes = state.OnComplete().Subscribe(
            [this](int track, const std::string& name) { calls.push_back(std::to_string(track) + ":end " + name); });
    }
};

TEST(AnimationState, SamplesKeysWithTheirEases)
{
    Fixture f;
    ASSERT_NE(f.fish, nullptr);
    ASSERT_TRUE(f.state.SetAnimation(0, "swim", true));
    f.state.Update(0.25);
    const auto& pose = f.state.Pose();
    ASSERT_EQ(pose.size(), 2u);
    // Half way between -20 and 20 on an in-out quad: the middle.
    EXPECT_NEAR(pose[1].rotation, 0.0f, 1e-4f);
    EXPECT_EQ(pose[1].sprite, "Fish/Tail");
    f.state.Update(0.125);
    // At 0.375 s the tail is 0.75 of the way to the key at 0.5. InOutQuad turns that into 1 - (2 -
    // 1.5)^2 / 2 = 0.875, so the rotation is 15, where a linear ease would give 10. The ease thus
    // belongs to the key being approached, not the one left behind.
    EXPECT_NEAR(f.state.Pose()[1].rotation, -20.0f + 40.0f * 0.875f, 1e-3f);
    f.state.Update(0.25);
    // At 0.625 s the second sprite key has been passed. Names cannot be blended, so the value
    // switches at a key's time.
    EXPECT_EQ(f.state.Pose()[1].sprite, "Fish/Tail2");
    // The setup pose holds where nothing animates.
    EXPECT_FLOAT_EQ(f.state.Pose()[0].position.x, 10.0f);
}

TEST(AnimationState, LoopsRaiseEventsAndCompletionsEachPass)
{
    Fixture f;
    f.state.SetAnimation(0, "swim", true);
    f.state.Update(0.6);
    f.state.Update(0.6);
    // This single step starts 0.2 s into a pass and crosses the splash and the end twice, so it
    // has to raise four calls in time order rather than one pair.
    f.state.Update(2.0);
    EXPECT_EQ(
        f.calls,
        (std::vector<std::string>{"0:splash", "0:end swim", "0:splash", "0:end swim", "0:splash", "0:end swim"}));
    // The steps add up to 3.2 s, less three whole passes of 1 s.
    EXPECT_NEAR(f.state.Current(0)->time, 0.2, 1e-9);
}

TEST(AnimationState, AnOnceAnimationCompletesOnceAndHoldsItsLastPose)
{
    Fixture f;
    f.state.SetAnimation(0, "jump", false);
    f.state.Update(0.4);
    // "jump" states no duration, so its last key at 0.5 sets it. This step reaches 0.8 s and
    // completes the animation; the next one must not report the end again.
    f.state.Update(0.4);
    f.state.Update(1.0);
    EXPECT_EQ(f.calls, std::vector<std::string>{"0:end jump"});
    EXPECT_FLOAT_EQ(f.state.Pose()[0].position.y, 100.0f);
}

TEST(AnimationState, TracksLayerAndQueuedAnimationsFollow)
{
    Fixture f;
    f.state.SetAnimation(0, "jump", false);
    f.state.SetAnimation(1, "blink", false);
    // "blink" has keys for 0.2 s only, so it is already over here and track 1 must hold its last
    // colour, red, while track 0 is still half way up: 0.25 / 0.5 * 100 = 50.
    f.state.Update(0.25);
    const auto& pose = f.state.Pose();
    EXPECT_FLOAT_EQ(pose[0].position.y, 50.0f);
    EXPECT_NEAR(pose[0].color.g, 0.0f, 1e-6f);
    // The tail follows the body: turned by its 45 degrees and carried up with it.
    EXPECT_NEAR(pose[1].figureRotation, 45.0f, 1e-4f);
    // The tail's offset of (-5, 0) turned by 45 degrees is about (-3.54, -3.54); added to the
    // body's (10, 50) it gives about (6.46, 46.46).
    EXPECT_NEAR(pose[1].figurePosition.x, 10.0f - 5.0f * std::cos(3.14159265f / 4.0f), 1e-3f);
    EXPECT_NEAR(pose[1].figurePosition.y, 50.0f - 5.0f * std::sin(3.14159265f / 4.0f), 1e-3f);

    // The delay counts from the end of "jump" and shows as negative time: "swim" starts at -0.5,
    // stands at -0.4 after the step of 0.1, and at 0.1 after the step of 0.5.
    f.state.AddAnimation(0, "swim", true, 0.5);
    f.state.Update(0.25); // jump ends
    f.state.Update(0.1);  // swim waits out its delay
    EXPECT_LT(f.state.Current(0)->time, 0.0);
    f.state.Update(0.5);
    EXPECT_EQ(f.state.Current(0)->animation->name, "swim");
    EXPECT_NEAR(f.state.Current(0)->time, 0.1, 1e-9);
}

TEST(AnimationState, TimeScaleAndUnknownNames)
{
    Fixture f;
    Testing::CapturingLogSink log;
    EXPECT_FALSE(f.state.SetAnimation(0, "fly", true));
    // "swim" exists, so the refusal comes from the track number, which is beyond what a state
    // accepts.
    EXPECT_FALSE(f.state.SetAnimation(99, "swim", true));
    EXPECT_TRUE(log.Contains("\"fly\""));
    f.state.SetAnimation(0, "jump", false);
    f.state.SetTimeScale(2.0f);
    // Scaled by 2, the step counts as 0.25 s, half of the rise to 100.
    f.state.Update(0.125);
    EXPECT_FLOAT_EQ(f.state.Pose()[0].position.y, 50.0f);
}

TEST(AnimationState, AStateNobodyListensToCatchesUpExactlyWhenAsked)
{
    // One state raises its events as they come, the other (no listener) lets its steps wait.
    Fixture f;
    // Nothing subscribes to this state or reads it until the loop is over, so its steps have to be
    // applied in their order with the changes of animation and speed made between them.
    AnimationState quiet(f.fish);
    const auto both = [&](const auto& action) {
        action(f.state);
        action(quiet);
    };
    both([](AnimationState& s) { s.SetAnimation(0, "swim", true); });
    both([](AnimationState& s) { s.SetAnimation(1, "blink", false); });
    both([](AnimationState& s) { s.AddAnimation(1, "jump", false, 0.05); });
    for (int frame = 0; frame < 90; frame++)
    {
        // Frames of changing lengths, and a change of speed half way.
        const double dt = frame % 3 == 0 ? 1.0 / 30.0 : 1.0 / 60.0;
        both([dt](AnimationState& s) { s.Update(dt); });
        if (frame == 30)
        {
            // Track 0 starts again; track 1 keeps playing its queue.
            both([](AnimationState& s) { s.SetAnimation(0, "jump", false); });
        }
        if (frame == 45)
        {
            both([](AnimationState& s) { s.SetTimeScale(1.5f); });
        }
        if (frame == 60)
        {
            // Catches the message about the unknown name. The refused call must leave the playback
            // of both states as it was.
            Testing::CapturingLogSink log;
            both([](AnimationState& s) { s.SetAnimation(0, "fly", true); });
        }
    }
    ASSERT_NE(quiet.Current(1), nullptr);
    // Compared without a tolerance: each waiting step has to be applied with its own length and
    // speed, because summing the steps first could round differently.
    EXPECT_EQ(quiet.Current(0)->time, f.state.Current(0)->time);
    EXPECT_EQ(quiet.Current(1)->animation, f.state.Current(1)->animation);
    EXPECT_EQ(quiet.Current(1)->time, f.state.Current(1)->time);
    const auto& heard = f.state.Pose();
    const auto& caught = quiet.Pose();
    ASSERT_EQ(heard.size(), caught.size());
    for (size_t i = 0; i < heard.size(); i++)
    {
        EXPECT_EQ(caught[i].figurePosition, heard[i].figurePosition) << "part " << i;
        EXPECT_EQ(caught[i].figureRotation, heard[i].figureRotation) << "part " << i;
        EXPECT_EQ(caught[i].sprite, heard[i].sprite) << "part " << i;
    }
}

TEST(AnimationState, AListenerThatJoinsLateHearsEachEventInItsFrame)
{
    // Quiet for a while (its steps wait), then heard: from then on each splash comes in the same
    // frame as for a state heard from the start, none early, none lost.
    Fixture f;
    AnimationState late(f.fish);
    f.state.SetAnimation(0, "swim", true);
    late.SetAnimation(0, "swim", true);
    for (int frame = 0; frame < 20; frame++)
    {
        f.state.Update(0.1);
        late.Update(0.1);
    }
    f.calls.clear();
    // Declared outside the loops because both handlers read it by reference to note the frame they
    // are called in.
    int frame = 0;
    std::vector<int> heardFromStart;
    std::vector<int> heardLate;
    Platform::Subscription early =
        f.state.OnEvent().Subscribe([&](int, const std::string&) { heardFromStart.push_back(frame); });
    // The splashes at 0.5 and 1.5 s lie in the past by now and must not be delivered to this
    // handler. Those around 2.5 and 3.5 s make up the two expected below.
    Platform::Subscription joined =
        late.OnEvent().Subscribe([&](int, const std::string&) { heardLate.push_back(frame); });
    for (frame = 0; frame < 20; frame++)
    {
        f.state.Update(0.1);
        late.Update(0.1);
    }
    EXPECT_EQ(heardFromStart.size(), 2u);
    EXPECT_EQ(heardLate, heardFromStart);
}

TEST(SkeletonData, BadEntriesAreLoggedWithTheAssetAndLeftOut)
{
    Testing::TestEngine t;
    Platform::Animation::RegisterAnimationTypes(t.Engine().AssetTypes(), t.Engine().ComponentTypes());
    Testing::CapturingLogSink log;
    t.Engine().GetResources().AddSource("BadFish", R"({"type": "SkeletonData", "fields": {
        "parts": [{"name": "a"}, {"name": "a"}, {"sprite": "x"}, {"name": "b", "parent": "nobody"}],
        "animations": [
            {"name": "swim", "timelines": [
                {"part": "ghost", "property": "x", "keys": [{"time": 0, "value": 1}]},
                {"part": "a", "property": "wobble", "keys": [{"time": 0, "value": 1}]},
                {"part": "a", "property": "x", "keys": [{"time": -1, "value": 1}, {"time": 1, "value": "far"},
                    {"time": 2, "value": 5, "ease": "Sideways"}]}]},
            {"timelines": []}
        ]}})");
    const auto* data = t.Engine().GetResources().Load<SkeletonData>("BadFish");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Parts().size(), 2u);
    ASSERT_EQ(data->Animations().size(), 1u);
    // One timeline is left out for naming a part that does not exist, another for an unknown
    // property; "x" of part "a" remains. The second animation has no name and is dropped whole.
    ASSERT_EQ(data->Animations()[0].timelines.size(), 1u);
    // The keys with a negative time and with text for a number are dropped. An unknown ease costs
    // a log message but not the key, so the one at time 2 stays and, being the last, sets the
    // duration to 2.0.
    EXPECT_EQ(data->Animations()[0].timelines[0].keys.size(), 1u);
    EXPECT_DOUBLE_EQ(data->Animations()[0].duration, 2.0);
    EXPECT_TRUE(log.Contains("BadFish"));
    EXPECT_TRUE(log.Contains("ghost"));
    EXPECT_TRUE(log.Contains("Sideways"));
}

TEST(SkeletonAnimator, PlaysOnTheFrameLoopAndDiesWithItsObject)
{
    Fixture f;
    Platform::GameObject& object = f.t.Engine().CreateGameObject("Fish");
    auto& animator = object.AddComponent<Platform::Animation::SkeletonAnimator>();
    animator.SetSkeleton(f.fish);
    animator.State().SetAnimation(0, "swim", true);
    int splashes = 0;
    auto subscription = animator.State().OnEvent().Subscribe([&](int, const std::string&) { splashes++; });
    // Ten frames of 0.1 s make one pass of "swim", which crosses its splash at 0.5 once.
    f.t.Advance(1.0, 0.1);
    EXPECT_EQ(splashes, 1);
    // Put away, it stands still; back, it plays on from where it stood.
    object.SetActive(false);
    f.t.Advance(1.0, 0.1);
    EXPECT_EQ(splashes, 1);
    object.SetActive(true);
    f.t.Advance(1.0, 0.1);
    EXPECT_EQ(splashes, 2);
    f.t.Engine().Destroy(object);
    // The object and its animator are gone once these frames run, so neither reference may be used
    // from here on; the test reads just its own counter.
    f.t.Advance(1.0, 0.1);
    EXPECT_EQ(splashes, 2);
}

} // namespace
