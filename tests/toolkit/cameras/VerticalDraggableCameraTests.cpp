/*
 * Tests the draggable cameras with injected fingers, wheel and tilt, mostly through a fixture
 * holding one vertical camera. Init reads the fields, sets the range and computes the limits,
 * PlaceAt then puts the camera at a known height, and Press, DragBy and Release each inject an
 * event and step one frame. A drag's distance per frame is also its speed, which decides whether a
 * release glides, stays or returns to the limits. Later tests add interface panels and buttons to
 * check who gets the wheel and the taps, and the last one covers the horizontal camera.
 */
#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"
#include "support/TestEngine.h"
#include "support/WorldFloorPanel.h"
#include "toolkit/cameras/HorizontalDraggableCamera.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"
#include "toolkit/cameras/ZoomCamera.h"
#include "toolkit/easing/EasingCurves.h"
#include "toolkit/input/BetterInputModule.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Platform;
using Toolkit::VerticalDraggableCamera;

namespace {

// Also the time one DragBy takes, so a drag of u units in a frame means a speed of 60 * u units a
// second.
constexpr double kFrame = 1.0 / 60.0;
/// A camera of orthographic size 8 on the 1920 px high surface: 120 px per world unit.
constexpr float kPixelsPerUnit = 120.0f;
constexpr Vector2 kCentre{540.0f, 960.0f};

/// The tower camera over content from 0 to 40, with soft limits 8 and 32 and rigid ones 6 and 34.
class TowerCamera : public ::testing::Test
{
protected:
    // Adds the camera component first and the controller second, then sets a range. The limits are
    // not computed until a test calls Init.
    void SetUp() override
    {
        GameObject& object = _engine.Engine().CreateGameObject("Camera");
        object.AddComponent<Render::Camera>().SetOrthographicSize(8.0f);
        _camera = &object.AddComponent<VerticalDraggableCamera>();
        _camera->SetMinPosition(0.0f);
        _camera->SetMaxPosition(40.0f);
    }

    // Loads the fields and starts the controller. The range is set again after Deserialize, since
    // the JSON does not carry it, and Init comes last because the limits derive from range, view
    // and soft limit length. With length 2: soft 0 + 8 = 8 and 40 - 8 = 32, rigid 8 - 2 = 6 and 32
    // + 2 = 34.
    void Init(const char* fields = R"({"_cameraScreenSoftLimitLength": 2})")
    {
        const auto json = nlohmann::json::parse(fields);
        _camera->Deserialize(FieldReader(&json, "camera"));
        _camera->SetMinPosition(0.0f);
        _camera->SetMaxPosition(40.0f);
        _camera->Init();
    }

    float Y() const { return _camera->GetTransform().Position().y; }

    // Moves the transform directly, past the controller, so neither the limits nor a running glide
    // is touched.
    void PlaceAt(float y) { _camera->GetTransform().SetPosition({0.0f, y, 0.0f}); }

    Input::InputSystem& In() { return _engine.Engine().GetInput(); }

    void Step(double dt = kFrame) { _engine.Step(dt); }

    /// A finger that goes down at the centre and then moves by `units` (world) per frame.
    void Press()
    {
        _finger = kCentre;
        In().InjectPointerDown(0, _finger);
        Step();
    }

    /// Moves the finger so that the world under it goes down by `units` (the camera goes up).
    void DragBy(float units)
    {
        // Window y grows downwards, so a positive value moves the finger down and the camera up:
        // 0.5 units are 60 px.
        _finger.y += units * kPixelsPerUnit;
        In().InjectPointerMove(0, _finger);
        Step();
    }

    void Release()
    {
        In().InjectPointerUp(0, _finger);
        Step();
    }

    Testing::TestEngine _engine;
    VerticalDraggableCamera* _camera = nullptr;
    // Kept between calls, because DragBy moves on from the last place and Release lifts the finger
    // there.
    Vector2 _finger;
};

TEST_F(TowerCamera, LimitsComeFromTheViewAndNoDragLeavesTheRigidOnes)
{
    Init();
    EXPECT_FLOAT_EQ(_camera->MinSoftLimit(), 8.0f);
    EXPECT_FLOAT_EQ(_camera->MaxSoftLimit(), 32.0f);
    EXPECT_FLOAT_EQ(_camera->MinRigidLimit(), 6.0f);
    EXPECT_FLOAT_EQ(_camera->MaxRigidLimit(), 34.0f);

    PlaceAt(20.0f);
    Press();
    DragBy(2.0f);
    EXPECT_NEAR(Y(), 22.0f, 1e-3f) << "inside the limits the view follows the finger one to one";
    // Far more than is needed to reach 34, so most of these drags push against the rigid limit.
    // The check in each round catches even a single frame beyond it.
    for (int i = 0; i < 60; i++)
    {
        DragBy(1.0f);
        ASSERT_LE(Y(), 34.0f + 1e-4f);
    }
    EXPECT_NEAR(Y(), 34.0f, 1e-3f);
    // Twice the upward drags, so the finger ends well below its starting offset and the camera
    // must reach the lower limit however the overshoot at the top was handled.
    for (int i = 0; i < 120; i++)
    {
        DragBy(-1.0f);
        ASSERT_GE(Y(), 6.0f - 1e-4f);
    }
    EXPECT_NEAR(Y(), 6.0f, 1e-3f);
}

TEST_F(TowerCamera, PastTheUpperSoftLimitTheRubberBandGivesAThirdOfTheFinger)
{
    // A length of 10 puts the upper rigid limit at 42, out of the way of the band that starts at
    // 32.
    Init(R"({"_cameraScreenSoftLimitLength": 10})");
    PlaceAt(33.0f);
    Press();
    DragBy(1.0f);
    // The factor is 0.3: one unit of finger gives 33 + 0.3, the next 33.6. Exactly one third would
    // give 33.333 and fail the tolerance.
    EXPECT_NEAR(Y(), 33.3f, 1e-3f);
    DragBy(1.0f);
    EXPECT_NEAR(Y(), 33.6f, 1e-3f) << "the grab point is kept consistent with the band";
    DragBy(-0.5f);
    EXPECT_NEAR(Y(), 33.1f, 1e-3f) << "back towards the limit the view follows one to one";
}

TEST_F(TowerCamera, AReleaseGlidesAtTheCapAndLosesTenUnitsASecond)
{
    Init();
    PlaceAt(10.0f);
    Press();
    // Two thirds of a unit in one frame, which is 40 units a second and well above the cap of 15.
    DragBy(40.0f * static_cast<float>(kFrame));
    EXPECT_NEAR(_camera->Speed(), 40.0f, 0.05f);
    const float before = Y();
    Release();
    EXPECT_FLOAT_EQ(_camera->Speed(), 15.0f);
    // The release frame already glides, at the full capped speed: 15 / 60 = 0.25 units.
    EXPECT_NEAR(Y() - before, 15.0f * kFrame, 1e-3f);
    _engine.Advance(0.5, kFrame);
    EXPECT_NEAR(_camera->Speed(), 10.0f, 0.2f);
    _engine.Advance(0.5, kFrame);
    EXPECT_NEAR(_camera->Speed(), 5.0f, 0.2f);
    EXPECT_TRUE(_camera->IsMovingCamera());
    // Brings the glide to 1.6 s; from 15 at 10 units/s^2 it stops after 1.5 s. It ends near 21.9,
    // clear of the soft limit at 32, so no return move follows.
    _engine.Advance(0.6, kFrame);
    EXPECT_EQ(_camera->Speed(), 0.0f);
    EXPECT_FALSE(_camera->IsMovingCamera()) << "the glide came to rest inside the limits";
    // Glide of 15 units/s at 10 units/s^2: 11.25 units.
    EXPECT_NEAR(Y(), 10.0f + 40.0f * static_cast<float>(kFrame) + 11.25f, 0.3f);
}

TEST_F(TowerCamera, AGlidePastTheLimitSnapsBackAndSaysSo)
{
    Init();
    PlaceAt(30.0f);
    int ended = 0;
    auto subscription = _camera->OnAutoMoveEnd().Subscribe([&ended]() { ended++; });
    Press();
    // Half a unit in a frame is 30 units a second, capped to 15 on release. From 30.5 that would
    // carry 11.25 units to 41.75, so the glide is certain to pass 32.
    DragBy(0.5f);
    Release();
    ASSERT_TRUE(_engine.StepUntil([&]() { return ended > 0; }, 600));
    EXPECT_FLOAT_EQ(Y(), 32.0f);
    EXPECT_FALSE(_camera->IsMovingCamera());
    // A further second shows that the end is announced once and the camera stays on the limit.
    _engine.Advance(1.0);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(Y(), 32.0f);
}

TEST_F(TowerCamera, AReleaseWithoutSpeedStaysPutInsideAndReturnsFromOutside)
{
    Init();
    PlaceAt(20.0f);
    Press();
    DragBy(1.0f);
    // Without this frame the release would still see the drag's 60 units a second and glide.
    Step(); // the finger rests for a frame
    Release();
    EXPECT_NEAR(Y(), 21.0f, 1e-3f);
    EXPECT_FALSE(_camera->IsMovingCamera());
    _engine.Advance(0.5);
    EXPECT_NEAR(Y(), 21.0f, 1e-3f);

    // Between the rigid limit 6 and the soft limit 8: allowed during a drag, but not a place to
    // rest.
    PlaceAt(7.0f);
    Press();
    Step();
    Release();
    EXPECT_TRUE(_camera->IsAutoMoving());
    _engine.Advance(0.1);
    EXPECT_FLOAT_EQ(Y(), 8.0f);
}

TEST_F(TowerCamera, AutoMoveEasesToTheClampedTargetOnce)
{
    Init();
    PlaceAt(10.0f);
    int ended = 0;
    auto subscription = _camera->OnAutoMoveEnd().Subscribe([&ended]() { ended++; });
    // The target 50 is clamped to the soft limit 32, so the move covers 22 units.
    _camera->AutoMove(50.0f, 1.5f);
    _engine.Advance(0.75);
    // The arguments are time, start, change and duration. Halfway through, the ease-out has
    // covered three quarters: 10 + 22 * 0.75 = 26.5. An unclamped move would be at 40.
    const double expected =
        Toolkit::EasingCurves::Evaluate(Toolkit::EasingCurves::Curve::QuadEaseOut, 0.75, 10.0, 22.0, 1.5);
    EXPECT_NEAR(Y(), expected, 0.3);
    EXPECT_EQ(ended, 0);
    _engine.Advance(0.8);
    EXPECT_FLOAT_EQ(Y(), 32.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(_camera->IsAutoMoving());
}

TEST_F(TowerCamera, ASecondFingerStopsTheDragAtOnce)
{
    Init();
    PlaceAt(20.0f);
    Press();
    DragBy(1.0f);
    const float y = Y();
    In().InjectPointerDown(1, {100.0f, 100.0f});
    Step();
    EXPECT_FLOAT_EQ(Y(), y) << "no glide in the frame the second finger lands";
    // Two more units of travel by the first finger, which must no longer move the view.
    _finger.y += 240.0f;
    In().InjectPointerMove(0, _finger);
    Step();
    EXPECT_FLOAT_EQ(Y(), y);
}

TEST_F(TowerCamera, LocksFromAScreenStayAndLocksForAFrameClearThemselves)
{
    Init();
    PlaceAt(20.0f);
    _camera->LockMovementThisFrame();
    // The step inside Press uses up the one-frame lock.
    Press();
    EXPECT_FALSE(_camera->MovementLocked()) << "one late update only";

    _camera->SetMovementLocked(true);
    // Both locks are set together: when the one-frame lock runs out, it must not take the lasting
    // one with it. The second drag below is the one that would show this.
    _camera->LockMovementThisFrame();
    DragBy(1.0f);
    DragBy(1.0f);
    EXPECT_TRUE(_camera->MovementLocked());
    EXPECT_FLOAT_EQ(Y(), 20.0f);
    _camera->SetMovementLocked(false);
    // A new press gives the next drag a fresh grab point, so the two units dragged under the lock
    // are not caught up.
    Release();
    Press();
    DragBy(1.0f);
    EXPECT_NEAR(Y(), 21.0f, 1e-3f);
}

TEST_F(TowerCamera, MovingSidewaysWarnsAndMovesOnlyY)
{
    Init();
    PlaceAt(20.0f);
    // Must exist before MoveTo, since it can only catch what is logged while it lives.
    Testing::CapturingLogSink log;
    _camera->MoveTo({3.0f, 25.0f, 1.0f});
    EXPECT_TRUE(log.Contains("[CameraController] You are trying to move camera x or z position!!!"));
    const Vector3 at = _camera->GetTransform().Position();
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.z, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 25.0f);
}

TEST_F(TowerCamera, TheWheelPushesTheGlideUnlessThePointerIsOverAListThatScrolls)
{
    Init();
    PlaceAt(20.0f);
    In().InjectWheel(1.0f);
    Step();
    EXPECT_GT(Y(), 20.0f) << "wheel away from the user shows what lies above";
    // Lets the glide run out, so that the next part starts from rest.
    _engine.Advance(2.0);
    EXPECT_GT(Y(), 22.0f);
    EXPECT_FALSE(_camera->IsMovingCamera());
    PlaceAt(10.0f);
    // Pushes the camera from 10 down past the soft limit 8, which makes it return there.
    In().InjectWheel(-3.0f);
    Step();
    EXPECT_LT(Y(), 10.0f);
    _engine.Advance(3.0);
    EXPECT_FLOAT_EQ(Y(), 8.0f) << "wheeled past the bottom it returns to the soft limit";

    auto& engine = _engine.Engine();
    engine.GetResources().AddSource("Panel", R"({"type": "SceneLayout", "fields": {"objects": [
      {"name": "Hud", "rect": true, "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "rect": true, "components": [{"type": "Image"}]}]}]}})");
    auto hud = engine.GetScenes().Instantiate(
        *engine.GetResources().Load<SceneLayout>("Panel"), engine.GetScenes().Persistent());
    ASSERT_EQ(hud.size(), 1u);
    // The wheel carries the pointer's place: no move needs to come first.
    PlaceAt(20.0f);
    In().InjectWheel(2.0f, kCentre);
    Step();
    _engine.Advance(0.5);
    EXPECT_GT(Y(), 20.0f) << "a panel of the screen that does not scroll leaves the wheel to the view";

    hud[0]->GetTransform().Children().front()->GetGameObject().AddComponent<UI::ScrollView>();
    // The glide from the previous wheel must be over, or its movement would be taken for the
    // wheel's effect over the list.
    _engine.Advance(2.5);
    ASSERT_FALSE(_camera->IsMovingByItself());
    PlaceAt(20.0f);
    In().InjectWheel(2.0f, kCentre);
    Step();
    _engine.Advance(0.5);
    EXPECT_FLOAT_EQ(Y(), 20.0f) << "the wheel over a list that scrolls belongs to the list";
}

TEST_F(TowerCamera, TheWheelOverAPanelLaidOutInTheWorldStillMovesTheView)
{
    Init();
    auto& engine = _engine.Engine();
    // Every window point lands on the middle of the floor's panel.
    ASSERT_NE(Testing::AddWorldFloorPanel(engine, "Panel", R"([{"type": "Image"}])"), nullptr);
    PlaceAt(20.0f);
    // The wheel event below carries no position, so the pointer has to be moved over the panel
    // first.
    In().InjectPointerMove(0, kCentre);
    Step();
    ASSERT_FALSE(engine.GetUi().RaycastAll(kCentre).empty()) << "the floor's panel lies under the pointer";
    In().InjectWheel(2.0f);
    Step();
    _engine.Advance(0.5);
    EXPECT_GT(Y(), 20.0f);
}

TEST_F(TowerCamera, ADragEndedOverTheHudOrByALostFocusLeavesTheWheelWorking)
{
    Init();
    auto& engine = _engine.Engine();
    engine.GetResources().AddSource("Panel", R"({"type": "SceneLayout", "fields": {"objects": [
      {"name": "Hud", "rect": true, "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "rect": true, "components": [{"type": "Image"}]}]}]}})");
    engine.GetScenes().Instantiate(*engine.GetResources().Load<SceneLayout>("Panel"), engine.GetScenes().Persistent());
    ASSERT_FALSE(engine.GetUi().RaycastAll(kCentre).empty()) << "the panel lies at the centre";
    // Checks that the wheel still moves the view. It waits 3 s for an earlier glide or return to
    // end, places the camera anew and turns the wheel at y 1700, 740 px below the centre and away
    // from the panel.
    auto wheelMoves = [this]() {
        _engine.Advance(3.0);
        PlaceAt(20.0f);
        In().InjectWheel(1.0f, {kCentre.x, 1700.0f});
        Step();
        _engine.Advance(0.3);
        return Y() > 20.0f;
    };

    // A drag from the world that ends over the panel.
    PlaceAt(20.0f);
    _finger = {kCentre.x, 1700.0f};
    In().InjectPointerDown(0, _finger);
    Step();
    for (int i = 0; i < 10; i++)
    {
        // Ten moves of 74 px take the finger from 1700 to 960, exactly the panel's centre. Going
        // up, it lowers the camera by about 740 / 120 = 6.2 units.
        _finger.y -= 74.0f;
        In().InjectPointerMove(0, _finger);
        Step();
    }
    EXPECT_LT(Y(), 20.0f) << "the world's drag went on over the panel";
    In().InjectPointerUp(0, _finger);
    Step();
    EXPECT_TRUE(wheelMoves()) << "released over the panel";

    // A drag whose finger the window takes away (the focus went elsewhere).
    PlaceAt(20.0f);
    _finger = {kCentre.x, 1700.0f};
    In().InjectPointerDown(0, _finger);
    Step();
    DragBy(0.5f);
    // The finger disappears without a pointer-up, so the camera has to end the drag without one.
    In().Reset();
    Step();
    EXPECT_TRUE(wheelMoves()) << "the finger taken away";
}

TEST_F(TowerCamera, APressWhileItGlidesStopsItAndIsNoTapOnTheWorldsButtons)
{
    auto& engine = _engine.Engine();
    engine.CreateGameObject("EventSystem").AddComponent<Toolkit::BetterInputModule>();
    Init();
    // Every window point lands on the middle of the floor's button, wherever the camera is.
    GameObject* floor = Testing::AddWorldFloorPanel(engine, "Buy", R"([{"type": "Image"}, {"type": "Button"}])");
    ASSERT_NE(floor, nullptr);
    int taps = 0;
    floor->GetTransform().Children().front()->GetGameObject().GetComponent<UI::Button>()->OnClick().AddListener(
        [&taps]() { taps++; });
    // A press and a release on the same spot, one frame each, short enough to count as a click.
    auto tap = [this]() {
        In().InjectPointerDown(0, kCentre);
        Step();
        In().InjectPointerUp(0, kCentre);
        Step();
    };

    PlaceAt(10.0f);
    _camera->AutoMove(30.0f, 1.5f);
    // Two frames get the move going, far from its end at 1.5 s, so the tap lands while the camera
    // is travelling.
    Step();
    Step();
    ASSERT_TRUE(_camera->IsMovingByItself());
    tap();
    EXPECT_EQ(taps, 0) << "the button passing under the pointer does not take the press";
    EXPECT_FALSE(_camera->IsMovingByItself()) << "the press stops the glide";
    const float stopped = Y();
    EXPECT_LT(stopped, 30.0f);
    // If the press had only paused the move, the camera would travel on during this second.
    _engine.Advance(1.0);
    EXPECT_FLOAT_EQ(Y(), stopped);

    // The wheel's glide is a move of its own too.
    In().InjectWheel(1.0f, kCentre);
    Step();
    ASSERT_TRUE(_camera->IsMovingByItself());
    tap();
    EXPECT_EQ(taps, 0);
    _engine.Advance(2.0);

    ASSERT_FALSE(_camera->IsMovingByItself());
    // The same tap on the same button now counts, which shows that the zeros above came from the
    // movement and not from a button out of reach.
    tap();
    EXPECT_EQ(taps, 1) << "at rest the button takes its tap";
}

TEST_F(TowerCamera, ParallaxLayersFollowTheMoveAndTheTilt)
{
    Init(R"({"_accelerometerMultiplier": 10})");
    // Placed before the layer is added, so this jump is not part of the distance the layer
    // follows.
    PlaceAt(20.0f);
    Transform& far = _engine.Engine().CreateGameObject("Far").GetTransform();
    EXPECT_TRUE(_camera->AddToParallax(far, 0.5f));
    EXPECT_FALSE(_camera->AddToParallax(far, 0.8f)) << "a layer is registered once";
    _camera->MoveTo({0.0f, 24.0f, 0.0f});
    // The camera rose by 4 and the layer follows at its factor: 4 * 0.5 = 2. Had the second call
    // replaced the factor, it would be 3.2.
    EXPECT_FLOAT_EQ(far.Position().y, 2.0f);

    In().SetAcceleration({0.05f, 0.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(far.Position().x, 0.0f) << "below the threshold";
    In().SetAcceleration({0.9f, 0.0f, 0.0f});
    Step();
    // The tilt of 0.9 counts as 0.3, then the multiplier and the layer's factor apply: 0.3 * 10 *
    // 0.5 = 1.5.
    EXPECT_FLOAT_EQ(far.Position().x, 0.3f * 10.0f * 0.5f) << "the tilt is clamped to 0.3 g";
}

TEST(HorizontalDraggableCamera, TinyMovesAreIgnoredAndSidewaysOnesWarn)
{
    Testing::TestEngine engine;
    GameObject& object = engine.Engine().CreateGameObject("Camera");
    object.AddComponent<Render::Camera>().SetOrthographicSize(8.0f);
    auto& camera = object.AddComponent<Toolkit::HorizontalDraggableCamera>();
    camera.SetMinPosition(-40.0f);
    camera.SetMaxPosition(40.0f);
    camera.Initialize();
    // Half the view is 8 * 1080 / 1920 = 4.5 wide; the margin 4 leaves 0.5.
    EXPECT_FLOAT_EQ(camera.MinLimit(), -40.5f);
    EXPECT_FLOAT_EQ(camera.MaxLimit(), 40.5f);

    auto& input = engine.Engine().GetInput();
    input.InjectPointerDown(0, kCentre);
    engine.Step();
    // 0.04 units are 4.8 px, too little to move the camera. The finger goes left, which would move
    // the view right.
    input.InjectPointerMove(0, {kCentre.x - 0.04f * kPixelsPerUnit, kCentre.y});
    engine.Step();
    EXPECT_EQ(camera.GetTransform().Position().x, 0.0f);
    input.InjectPointerMove(0, {kCentre.x - 1.0f * kPixelsPerUnit, kCentre.y});
    engine.Step();
    // The full unit from the press arrives, including the 0.04 ignored before: distance counts
    // from where the finger went down.
    EXPECT_NEAR(camera.GetTransform().Position().x, 1.0f, 1e-3f);

    Testing::CapturingLogSink log;
    // The x given is where the camera already stands, so the call asks only for the forbidden y.
    camera.MoveTo({1.0f, 2.0f, 0.0f});
    EXPECT_TRUE(log.Contains("[CameraController] You are trying to move camera y position!!!"));
    EXPECT_EQ(camera.GetTransform().Position().y, 0.0f);
}

} // namespace
