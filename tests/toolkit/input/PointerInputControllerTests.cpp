/*
 * Drives the pointer controller with injected presses, moves and releases over two floors, and
 * adds tests for the interface module and the cached screen limits. An injected event takes effect
 * in the next engine step, and the controller's state follows the frames in which it is asked, so
 * both the steps and the queries between them matter. Panels on the screen and in the world are
 * laid over a floor to see which of them takes the touch.
 */
#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Canvas.h"
#include "support/TestEngine.h"
#include "support/WorldFloorPanel.h"
#include "toolkit/input/BetterInputModule.h"
#include "toolkit/input/PointerInputController.h"
#include "toolkit/input/ScreenDeviceHelper.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace Platform;
using Toolkit::PointerInputController;

namespace {

/// Two touchable floors side by side; the window maps one pixel to one world unit.
class PointerInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _left = &MakeFloor("Left", {100.0f, 100.0f});
        _right = &MakeFloor("Right", {300.0f, 100.0f});
        _left->GetGameObject().SetTag("Floor");
        _controller = PointerInputController::Instance();
        ASSERT_NE(_controller, nullptr);
    }

    Transform& MakeFloor(const char* name, Vector2 at)
    {
        GameObject& object = _engine.Engine().CreateGameObject(name);
        object.GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
        // Boxes 100 wide with positions 200 apart leave a gap, so no point belongs to both floors.
        object.AddComponent<Physics::BoxCollider2D>().SetSize({100.0f, 100.0f});
        return object.GetTransform();
    }

    /// A panel in the top-left corner of the screen, over the left floor.
    void GetTestLayout()
    {
        auto& engine = _engine.Engine();
        // Anchors and pivot sit in the top-left corner and the size is 200 by 200, so the panel
        // reaches past the touches at (100, 100).
        engine.GetResources().AddSource("Panel", R"({"type": "SceneLayout", "fields": {"objects": [
          {"name": "Hud", "rect": true, "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "rect": true, "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
             "sizeDelta": [200, 200]}, "components": [{"type": "Image"}]}]}]}})");
        engine.GetScenes().Instantiate(
            *engine.GetResources().Load<SceneLayout>("Panel"), engine.GetScenes().Persistent());
    }

    Input::InputSystem& In() { return _engine.Engine().GetInput(); }

    void Step(double dt = 1.0 / 60.0) { _engine.Step(dt); }

    Testing::TestEngine _engine;
    Transform* _left = nullptr;
    Transform* _right = nullptr;
    PointerInputController* _controller = nullptr;
};

TEST_F(PointerInput, WithoutATouchPositionsAreInfinite)
{
    Step();
    EXPECT_FLOAT_EQ(_controller->DragThresholdTime(), 0.1f);
    EXPECT_FLOAT_EQ(_controller->DragThresholdSize(), 12.0f);
    EXPECT_FALSE(_controller->Touched());
    const Vector2 position = _controller->TouchPosition();
    EXPECT_TRUE(std::isinf(position.x) && position.x > 0.0f && std::isinf(position.y));
    Vector3 screen;
    // The call returns false and still fills its argument with infinities, so callers must look at
    // the result before using the position.
    EXPECT_FALSE(_controller->GetTouchScreenPosition(screen));
    EXPECT_TRUE(std::isinf(screen.x) && std::isinf(screen.y) && std::isinf(screen.z));
}

TEST_F(PointerInput, ATapOnAFloorClicksItInTheFrameOfTheRelease)
{
    In().InjectPointerDown(0, {100.0f, 100.0f});
    Step();
    // The second argument says whether the floor also counts when the interface covers it.
    EXPECT_TRUE(_controller->IsTouchedDown(_left, false));
    EXPECT_TRUE(_controller->IsTouchedDown("Floor", false));
    EXPECT_FALSE(_controller->IsClicked(_left, false));
    // The release lies about 2.2 pixels from the press, well under the drag threshold of 12.
    In().InjectPointerUp(0, {102.0f, 101.0f});
    Step();
    EXPECT_FALSE(_controller->IsDragging());
    EXPECT_TRUE(_controller->IsClicked(_left, false));
    EXPECT_TRUE(_controller->IsClicked("Floor", false));
    EXPECT_FALSE(_controller->IsClicked(_right, false));
    Step();
    EXPECT_FALSE(_controller->IsClicked(_left, false)) << "a click lasts one frame";
}

TEST_F(PointerInput, ADragIsNoClickAndSlidingToAnotherFloorLosesIt)
{
    // The state follows the frames it is asked in, as the cameras ask every frame.
    In().InjectPointerDown(0, {100.0f, 100.0f});
    Step();
    EXPECT_TRUE(_controller->TouchedDown());
    // Thirty pixels exceed the size threshold at once, which leaves the time threshold of 0.1 s to
    // decide: no drag after 0.05 s, a drag after 0.15 s.
    In().InjectPointerMove(0, {130.0f, 100.0f});
    Step(0.05);
    EXPECT_FALSE(_controller->IsDragging()) << "not before the threshold time";
    Step(0.1);
    EXPECT_TRUE(_controller->IsDragging());
    In().InjectPointerUp(0, {130.0f, 100.0f});
    Step();
    EXPECT_FALSE(_controller->IsClicked(_left, false));

    In().InjectPointerDown(0, {100.0f, 100.0f});
    Step();
    In().InjectPointerMove(0, {300.0f, 100.0f});
    Step();
    // This query also lets the controller see the finger on the right floor; without a query in
    // this frame the slide could pass unnoticed.
    EXPECT_EQ(_controller->Touch(), _right);
    In().InjectPointerMove(0, {100.0f, 100.0f});
    Step();
    In().InjectPointerUp(0, {100.0f, 100.0f});
    Step();
    EXPECT_FALSE(_controller->IsClicked(_left, false)) << "the press was lost on the way";
}

// Nothing asks for the input while the tower camera is held still: a quick tap far from the last
// press (on nothing touchable) shows only its end, and is still a tap, not a drag.
TEST_F(PointerInput, ATapWhosePressWentUnseenIsNoDrag)
{
    In().InjectPointerDown(0, {500.0f, 500.0f});
    Step();
    In().InjectPointerUp(0, {500.0f, 500.0f});
    Step();
    Step(1.0);
    In().InjectPointerDown(0, {20.0f, 20.0f});
    Step();
    In().InjectPointerUp(0, {20.0f, 20.0f});
    Step();
    // The only query of the test. Measured from the press at (500, 500), the finger would seem to
    // have moved about 679 pixels in more than a second, past both thresholds.
    EXPECT_FALSE(_controller->IsDragging());
}

TEST_F(PointerInput, ASecondFingerEndsTheSingleTouch)
{
    In().InjectPointerDown(1, {100.0f, 100.0f});
    Step();
    EXPECT_TRUE(_controller->IsTouchedDown(_left, false));
    In().InjectPointerDown(2, {300.0f, 300.0f});
    Step();
    // A second finger counts as the release of the first, although that finger is still down.
    EXPECT_TRUE(_controller->TouchedUp());
    EXPECT_TRUE(_controller->IsClicked(_left, false)) << "the first finger is still on its floor";
    Step();
    EXPECT_FALSE(_controller->TouchedUp());
    EXPECT_FALSE(_controller->IsClicked(_left, false));
    EXPECT_EQ(_controller->Touch(), nullptr);
}

TEST_F(PointerInput, ThePinchIsZeroAtFirstThenPositiveAsTheFingersClose)
{
    In().InjectPointerDown(1, {0.0f, 500.0f});
    In().InjectPointerDown(2, {400.0f, 500.0f});
    Step();
    EXPECT_TRUE(_controller->IsPinching());
    // The value is the change of the gap since the frame before, and the first frame has none to
    // compare with.
    EXPECT_EQ(_controller->PinchValue(), 0.0f);
    In().InjectPointerMove(1, {50.0f, 500.0f});
    In().InjectPointerMove(2, {350.0f, 500.0f});
    Step();
    // The gap shrinks from 400 to 300, giving +100; opening it again to 400 gives -100.
    EXPECT_FLOAT_EQ(_controller->PinchValue(), 100.0f);
    In().InjectPointerMove(2, {450.0f, 500.0f});
    Step();
    EXPECT_FLOAT_EQ(_controller->PinchValue(), -100.0f);
    In().InjectPointerUp(2, {450.0f, 500.0f});
    Step();
    Step();
    EXPECT_FALSE(_controller->IsPinching());
}

TEST_F(PointerInput, AnObjectInFrontOfTheWorldPanelsTakesTheTouchButNotFromTheScreenPanels)
{
    auto& engine = _engine.Engine();
    // Every window point lands on the middle of the floor's panel.
    ASSERT_NE(Testing::AddWorldFloorPanel(engine, "Button", R"([{"type": "Image"}])"), nullptr);
    In().InjectPointerDown(0, {100.0f, 100.0f});
    Step();
    ASSERT_TRUE(_controller->IsTouchingUI()) << "the floor's panel lies under the touch";
    EXPECT_FALSE(_controller->IsTouched(_left, false));
    // Only panels in the world are overlooked here; the touch must still be on the floor asked
    // about, so the right one stays false.
    EXPECT_TRUE(_controller->IsTouchedOverWorldPanels(_left));
    EXPECT_FALSE(_controller->IsTouchedOverWorldPanels(_right));
    In().InjectPointerUp(0, {100.0f, 100.0f});
    Step();

    // From here on a panel on the screen covers the same point, and even the query above gives way
    // to it.
    GetTestLayout();
    In().InjectPointerDown(0, {100.0f, 100.0f});
    Step();
    EXPECT_FALSE(_controller->IsTouchedOverWorldPanels(_left)) << "a panel over the screen keeps the touch";
}

TEST_F(PointerInput, TheInterfaceOverAFloorHidesItUnlessAsked)
{
    GetTestLayout();
    In().InjectPointerDown(0, {100.0f, 100.0f});
    Step();
    EXPECT_TRUE(_controller->IsTouchingUI());
    EXPECT_FALSE(_controller->IsTouched(_left, false));
    EXPECT_TRUE(_controller->IsTouched(_left, true));
    In().InjectPointerUp(0, {100.0f, 100.0f});
    Step();
    EXPECT_FALSE(_controller->IsClicked(_left, false));
    EXPECT_TRUE(_controller->IsClicked(_left, true));
}

TEST(BetterInputModule, SubscribersVetoTheInterfacePassInOrder)
{
    Testing::TestEngine engine;
    auto& module = engine.Engine().CreateGameObject("EventSystem").AddComponent<Toolkit::BetterInputModule>();
    EXPECT_TRUE(module.Process()) << "without subscribers the pass runs";
    std::vector<bool> seen;
    // The flag is passed along by reference, so the second subscriber sees the false left by the
    // first. The returned value is what counts: the pass runs on the second one's true although
    // the flag is false.
    auto a = module.OnProcess([&seen](bool& active) {
        seen.push_back(active);
        active = false;
        return false;
    });
    auto b = module.OnProcess([&seen](bool& active) {
        seen.push_back(active);
        return true;
    });
    EXPECT_TRUE(module.Process());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // With the second subscriber gone the refusal of the first stands, and the engine's own pass
    // is held back.
    b.Reset();
    engine.Step();
    EXPECT_FALSE(engine.Engine().GetUi().LastProcessRan());
}

} // namespace

namespace {

TEST(ScreenDeviceHelper, ScreenLimitsAreAQuarterOfTheVisibleWorld)
{
    Testing::TestEngine engine;
    // The limits are kept outside the engine, so whatever an earlier test found has to be dropped
    // first.
    Toolkit::ScreenDeviceHelper::Reset();
    EXPECT_EQ(Toolkit::ScreenDeviceHelper::ScreenLimits(), (Vector2{})) << "no camera yet";
    auto& camera = engine.Engine().CreateGameObject("Camera").AddComponent<Render::Camera>();
    camera.SetOrthographicSize(5.0f);
    const Render::RectF visible = camera.VisibleWorld(engine.Engine().GetRenderPipeline().OutputSize());
    // The zero answer given without a camera was not kept, so the limits are worked out here.
    const Vector2 limits = Toolkit::ScreenDeviceHelper::ScreenLimits();
    EXPECT_NEAR(limits.x, visible.w / 4.0f, 1e-4f);
    EXPECT_NEAR(limits.y, visible.h / 4.0f, 1e-4f);
    // Kept once found, even when the camera changes.
    camera.SetOrthographicSize(10.0f);
    EXPECT_EQ(Toolkit::ScreenDeviceHelper::ScreenLimits(), limits);
    Toolkit::ScreenDeviceHelper::Reset();
}

} // namespace
