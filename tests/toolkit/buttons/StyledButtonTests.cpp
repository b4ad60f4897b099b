/*
 * Drives a styled button with injected pointer events and checks when it fires, how it looks and
 * what cancels a press. Make builds a layout as JSON, finds the button in it and subscribes
 * counters to its events; Down, MoveTo and Up each inject one event and step one frame, so their
 * effects can be read straight after the call. The parameterised tests cover the firing modes as
 * short gestures, and the remaining ones cover timing, disabling, scrolling, styles and
 * destruction. SetUp must register the types and style sources before Make loads a layout that
 * names them.
 */
#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "support/TestEngine.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/buttons/ButtonStylePresets.h"
#include "toolkit/buttons/StyledButton.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Platform;
using Mode = Toolkit::StyledButton::ButtonMode;

namespace {

// The button covers x 390 to 690 and y 900 to 1020, so this point is its middle and kOffButton
// lies 280 px below its lower edge.
constexpr Vector2 kOnButton{540.0f, 960.0f};
constexpr Vector2 kOffButton{540.0f, 1300.0f};
// A power of two, so adding up frames gives exact times: 0.5 s is exactly 32 frames.
constexpr double kFrame = 1.0 / 64.0;

/// Three looks whose base colours tell them apart: normal red, pressed green, disabled grey.
constexpr const char* kStyles[][2] = {
    {"Red", R"({"type": "StylePreset", "fields": {"_baseColor": "#FF0000", "_baseTextColor": "#FFFFFF"}})"},
    {"Green", R"({"type": "StylePreset", "fields": {"_baseColor": "#00FF00", "_baseTextColor": "#000000"}})"},
    {"Grey", R"({"type": "StylePreset", "fields": {"_baseColor": "#808080", "_baseTextColor": "#404040"}})"},
    {"TestStyle", R"({"type": "ButtonStylePresets", "fields": {
        "_normal": {"_style": "Red", "_rescale": [1, 1]},
        "_pressed": {"_style": "Green", "_rescale": [0.9, 0.9], "_resize": [0, -10]},
        "_disabled": {"_style": "Grey", "_rescale": [1, 1]}}})"},
    {"InstantStyle", R"({"type": "ButtonStylePresets", "fields": {"_transitionsDuration": 0,
        "_normal": {"_style": "Red"}, "_pressed": {"_style": "Green"}, "_disabled": {"_style": "Grey"}}})"},
};

/// A 300 x 120 button in the middle of the screen, alone or inside a scrolling list.
class StyledButton : public ::testing::Test
{
protected:
    // The fixture has the same name as the class under test, which is why the toolkit's class is
    // written with its namespace throughout.
    void SetUp() override
    {
        Toolkit::RegisterToolkitTypes(_engine.Engine());
        for (const auto& [name, json] : kStyles)
        {
            _engine.Engine().GetResources().AddSource(name, json);
        }
    }

    // Builds the button in the given mode and leaves _button, _image and the subscriptions
    // pointing at it. The lookup is by type over the whole engine, so an earlier button has to be
    // destroyed before a second call.
    Toolkit::StyledButton& Make(Mode mode, bool inList = false, const char* style = "TestStyle")
    {
        const std::string button = R"({"name": "Buy", "rect": true, "transform": {"sizeDelta": [300, 120]},
            "components": [{"type": "Image"}, {"type": "StyledButton", "fields": {"_mode": )"
            + std::to_string(static_cast<int>(mode)) + R"(, "_stylePresets": ")" + style
            + R"(", "_baseImages": ["Buy"], "_baseTexts": ["Caption"], "_resizeObject": "Buy",
              "_rescaleObject": "Buy"}}],
            "children": [{"name": "Caption", "rect": true, "components": [{"type": "Label",
              "fields": {"text": "Buy"}}]}]})";
        // Without inertia the list moves only while the finger does, so nothing keeps scrolling
        // after the release. The content is taller than the screen, 4000 against 1920, which gives
        // it room to scroll.
        const std::string list = R"({"name": "List", "rect": true, "transform": {"anchorMin": [0, 0],
            "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "components": [{"type": "Image"},
            {"type": "ScrollView", "fields": {"content": "Content", "inertia": false}}],
            "children": [{"name": "Content", "rect": true, "transform": {"sizeDelta": [1080, 4000]},
              "children": [)"
            + button + "]}]}";
        const std::string layout = R"({"type": "SceneLayout", "fields": {"objects": [
            {"name": "Hud", "rect": true, "components": [{"type": "Canvas"}], "children": [)"
            + (inList ? list : button) + "]}]}}";
        auto& engine = _engine.Engine();
        // A new key for each call keeps a second Make in the same test from loading the first
        // one's layout.
        const std::string key = "Layout" + std::to_string(_layouts++);
        engine.GetResources().AddSource(key, layout);
        engine.GetScenes().Instantiate(*engine.GetResources().Load<SceneLayout>(key), engine.GetScenes().Persistent());
        GameObject* object = engine.FindObjectOfType<Toolkit::StyledButton>()
            ? &engine.FindObjectOfType<Toolkit::StyledButton>()->GetGameObject()
            : nullptr;
        EXPECT_NE(object, nullptr);
        _button = object->GetComponent<Toolkit::StyledButton>();
        _image = object->GetComponent<UI::Image>();
        _actionSubscription = _button->Action().Subscribe([this]() {
            // Counts the action and notes how long after the last press it came. The time matters
            // only to the hold tests.
            _actions++;
            _actionTimes.push_back(_engine.Engine().GetTime().GameTime() - _pressTime);
        });
        _releaseSubscription = _button->ReleaseAction().Subscribe([this]() { _releases++; });
        _disabledSubscription = _button->NoInteractableAction().Subscribe([this]() { _disabled++; });
        // One frame runs before the test touches the button.
        Step();
        return *_button;
    }

    Input::InputSystem& In() { return _engine.Engine().GetInput(); }

    void Step(double dt = kFrame) { _engine.Step(dt); }

    void Down(Vector2 at = kOnButton)
    {
        In().InjectPointerDown(0, at);
        Step();
        // Read after the step, so hold times count from the end of the frame that handled the
        // press.
        _pressTime = _engine.Engine().GetTime().GameTime();
    }

    void MoveTo(Vector2 at)
    {
        In().InjectPointerMove(0, at);
        Step();
    }

    void Up(Vector2 at)
    {
        In().InjectPointerUp(0, at);
        Step();
    }

    Render::Color BaseColor() const { return _image->Color(); }

    // Declared before the pointers and subscriptions, so it is destroyed after them: the
    // subscriptions go while the engine still exists.
    Testing::TestEngine _engine;
    Toolkit::StyledButton* _button = nullptr;
    UI::Image* _image = nullptr;
    int _layouts = 0;
    int _actions = 0;
    int _releases = 0;
    int _disabled = 0;
    double _pressTime = 0.0;
    std::vector<double> _actionTimes;
    Subscription _actionSubscription;
    Subscription _releaseSubscription;
    Subscription _disabledSubscription;
};

const Render::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Render::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// The gestures a table row can be built from; the test below turns each into one fixture call and
// one frame.
enum class EStep : int
{
    Down,
    Leave,
    Back,
    UpOver,
    UpOutside,
};

// One row of the table: the gesture, and how often each of the three events must have fired by its
// end.
struct ModeCase
{
    const char* name;
    Mode mode;
    bool enabled;
    std::vector<EStep> steps;
    int actions;
    int releases;
    int disabled;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.name;
}

class StyledButtonModes : public StyledButton, public ::testing::WithParamInterface<ModeCase>
{ };

TEST_P(StyledButtonModes, FireAsTheModeSays)
{
    const ModeCase& c = GetParam();
    // Enabling comes before the gesture, so a disabled row is already disabled when its finger
    // lands.
    Make(c.mode).SetButtonEnabled(c.enabled);
    for (EStep step : c.steps)
    {
        switch (step)
        {
            case EStep::Down:
                Down();
                break;
            case EStep::Leave:
                MoveTo(kOffButton);
                break;
            case EStep::Back:
                MoveTo(kOnButton);
                break;
            case EStep::UpOver:
                Up(kOnButton);
                break;
            case EStep::UpOutside:
                Up(kOffButton);
                break;
        }
    }
    EXPECT_EQ(_actions, c.actions);
    EXPECT_EQ(_releases, c.releases);
    EXPECT_EQ(_disabled, c.disabled);
    // Checked after each row, including those that lift the finger outside: no gesture may leave
    // the button believing it is held.
    EXPECT_FALSE(_button->IsPointerDown());
}

using enum EStep;

// In the row for OnDownAndRelease with five steps, the two actions fit the press and the return,
// and the three releases fit the two leaves and the final lift outside. A disabled button reports
// once per gesture, even if the finger leaves and comes back. The last argument turns the row's
// name into the test's name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Button, StyledButtonModes,
    ::testing::ValuesIn(std::vector<ModeCase>{
        {"ClickTap", Mode::OnClick, true, {Down, UpOver}, 1, 0, 0},
        {"ClickSlideOffAndRelease", Mode::OnClick, true, {Down, Leave, UpOutside}, 0, 0, 0},
        {"ClickSlideOffAndBack", Mode::OnClick, true, {Down, Leave, Back, UpOver}, 1, 0, 0},
        {"DownFiresOnThePress", Mode::OnDown, true, {Down, Leave, Back, UpOver}, 1, 0, 0},
        {"DownAndReleaseFollowsTheFinger",
         Mode::OnDownAndRelease,
         true,
         {Down, Leave, Back, Leave, UpOutside},
         2,
         3,
         0},
        {"HoldTap", Mode::OnHold, true, {Down, UpOver}, 1, 0, 0},
        {"DisabledPressOnlyTellsSo", Mode::OnClick, false, {Down, UpOver}, 0, 0, 1},
        {"DisabledDownAndRelease", Mode::OnDownAndRelease, false, {Down, Leave, Back, UpOutside}, 0, 0, 1},
    }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(StyledButton, AHeldButtonRepeatsUntilTheFingerLeaves)
{
    Make(Mode::OnHold);
    Down();
    // The first action waits 0.5 s and the repeats follow 0.1 s apart, so 0.75 s holds three and
    // the fourth would be due at 0.8 s.
    _engine.Advance(0.75, kFrame);
    ASSERT_EQ(_actionTimes.size(), 3u);
    EXPECT_NEAR(_actionTimes[0], 0.5, kFrame + 1e-9);
    // A wait can only end on a frame, and each repeat adds its own rounding: 0.1 s is 6.4 frames
    // and takes 7. The tolerance therefore grows by one frame per action.
    EXPECT_NEAR(_actionTimes[1], 0.6, 2 * kFrame + 1e-9);
    EXPECT_NEAR(_actionTimes[2], 0.7, 3 * kFrame + 1e-9);
    Up(kOnButton);
    EXPECT_EQ(_actions, 4) << "once more on release over the button";

    // Clears the times but not _actions, so the second half counts through the vector.
    _actionTimes.clear();
    Down();
    _engine.Advance(0.55, kFrame);
    EXPECT_EQ(_actionTimes.size(), 1u);
    MoveTo(kOffButton);
    _engine.Advance(0.3, kFrame);
    MoveTo(kOnButton);
    _engine.Advance(0.3, kFrame);
    EXPECT_EQ(_actionTimes.size(), 1u) << "sliding back does not restart the repeats";
    Up(kOnButton);
    EXPECT_EQ(_actionTimes.size(), 2u);
}

TEST_F(StyledButton, AQuickSecondPressWaitsItsOwnHoldDelay)
{
    Make(Mode::OnHold);
    Down();
    _engine.Advance(0.1, kFrame);
    Up(kOnButton);
    EXPECT_EQ(_actions, 1);
    _engine.Advance(0.2, kFrame);
    Down();
    // By now more than 0.6 s have passed since the first press, so a hold left over from it would
    // have fired at 0.5 s. The second press is only about 0.3 s old.
    _engine.Advance(0.3, kFrame);
    EXPECT_EQ(_actions, 1) << "the first press's hold was dropped with its release";
    // Brings the second press to about 0.55 s, past its own delay.
    _engine.Advance(0.25, kFrame);
    EXPECT_EQ(_actions, 2);
}

TEST_F(StyledButton, DisablingMidPressReleasesOnceAndSaysSo)
{
    Make(Mode::OnDownAndRelease);
    int changes = 0;
    auto subscription = _button->OnEnableChange().Subscribe([&changes]() { changes++; });
    Down();
    _button->SetButtonEnabled(false);
    // The repeated call must change nothing: one release and one change for both calls together.
    _button->SetButtonEnabled(false);
    EXPECT_EQ(_actions, 1);
    EXPECT_EQ(_releases, 1);
    EXPECT_EQ(changes, 1);
    Up(kOnButton);
    EXPECT_EQ(_releases, 1);
    // Time for the look to reach the disabled grey; #80 is 128 / 255 = 0.5019608.
    _engine.Advance(0.1, kFrame);
    EXPECT_EQ(BaseColor(), (Render::Color{0.5019608f, 0.5019608f, 0.5019608f, 1.0f}));
}

TEST_F(StyledButton, ADragInAListScrollsItAndCancelsThePress)
{
    for (Mode mode : {Mode::OnClick, Mode::OnHold, Mode::OnDownAndRelease})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        // The counters belong to the fixture and would otherwise carry over from the previous
        // mode.
        _actions = _releases = 0;
        Make(mode, true);
        auto* scroll = _engine.Engine().FindObjectOfType<UI::ScrollView>();
        ASSERT_NE(scroll, nullptr);
        const float before = scroll->Content()->AnchoredPosition().y;
        Down();
        for (int i = 1; i <= 10; i++)
        {
            // The finger goes up 20 px a frame, 200 px in total, and the content's anchored y
            // grows as it follows.
            MoveTo({kOnButton.x, kOnButton.y - 20.0f * static_cast<float>(i)});
        }
        EXPECT_GT(scroll->Content()->AnchoredPosition().y, before + 100.0f) << "the list follows the finger";
        // Longer than the 0.5 s hold delay, so a hold that the drag failed to cancel would show up
        // as an action.
        _engine.Advance(0.6, kFrame);
        Up({kOnButton.x, kOnButton.y - 200.0f});
        if (mode == Mode::OnDownAndRelease)
        {
            // This mode has already fired on the press, before the drag began, so cancelling can
            // only add the matching release.
            EXPECT_EQ(_actions, 1);
            EXPECT_EQ(_releases, 1);
        }
        else
        {
            EXPECT_EQ(_actions, 0);
        }
        // Destroys the whole canvas, the list's parent, so that the next Make finds its own button
        // and scroll view.
        _engine.Engine().Destroy(scroll->GetGameObject().GetTransform().Parent()->GetGameObject());
        Step();
    }
}

TEST_F(StyledButton, LooksChangeOverTheStyleDuration)
{
    Make(Mode::OnClick);
    EXPECT_EQ(BaseColor(), kRed) << "switching on shows the normal look at once";
    auto& rect = dynamic_cast<RectTransform&>(_button->GetTransform());
    Down();
    // Together with the frame inside Down this is about 0.036 s after the press, where the blend
    // from red to green must still be under way; the next step takes it to about 0.086 s, where it
    // must be finished.
    Step(0.02);
    const Render::Color midway = BaseColor();
    EXPECT_GT(midway.g, 0.0f);
    EXPECT_LT(midway.g, 1.0f);
    Step(0.05);
    EXPECT_EQ(BaseColor(), kGreen);
    EXPECT_FLOAT_EQ(rect.LocalScale().x, 0.9f);
    // The style's _resize of -10 is added to the layout's height: 120 - 10 = 110. The release has
    // to bring back exactly 120.
    EXPECT_FLOAT_EQ(rect.SizeDelta().y, 110.0f) << "the pressed size offset of the style";
    Up(kOnButton);
    Step(0.07);
    EXPECT_EQ(BaseColor(), kRed);
    EXPECT_FLOAT_EQ(rect.SizeDelta().y, 120.0f);
}

TEST_F(StyledButton, WithoutADurationTheLookChangesInTheSameFrame)
{
    Make(Mode::OnClick, false, "InstantStyle");
    In().InjectPointerDown(0, kOnButton);
    // The single step both delivers the press and has to show its final colour.
    Step();
    EXPECT_EQ(BaseColor(), kGreen);
}

TEST_F(StyledButton, AnotherStyleAssetShowsAtOnceAndTheSameOneChangesNothing)
{
    Make(Mode::OnClick);
    int changes = 0;
    auto subscription = _button->OnStyleChange().Subscribe([&changes]() { changes++; });
    auto* same = _engine.Engine().GetResources().Load<Toolkit::ButtonStylePresets>("TestStyle");
    // Relies on Load giving back the same object for the same name, so the button sees no change.
    _button->SetStylePreset(same);
    EXPECT_EQ(changes, 0);
    _button->SetButtonEnabled(false);
    auto* other = _engine.Engine().GetResources().Load<Toolkit::ButtonStylePresets>("InstantStyle");
    _button->SetStylePreset(other);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(_button->StylePresets(), other);
    // No frame has run since the button was disabled, and the old style would need time to leave
    // red (1.0). Reading grey here shows that the new style skipped the blend.
    EXPECT_FLOAT_EQ(BaseColor().r, 0.5019608f) << "the disabled look of the new style, at once";
}

TEST_F(StyledButton, DestroyedMidHoldAndMidTransitionItFiresAndWritesNothing)
{
    Make(Mode::OnHold);
    Down();
    _engine.Engine().Destroy(_button->GetGameObject());
    // Twice the hold delay, and long enough for the colour change too. The fixture's pointers to
    // the button and image are dangling from here on, so only the counter is read.
    _engine.Advance(1.0, kFrame);
    EXPECT_EQ(_actions, 0);
}

} // namespace
