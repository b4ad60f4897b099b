/*
 * Feeds two-finger gestures and an automatic zoom to a zoom camera on the same object as the
 * render camera, and reads the result back as the orthographic size. Injected pointer events take
 * effect in the next engine step, so each pinch check follows a step. The last factor raised by
 * the zoom event is checked beside the size.
 */
#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "support/TestEngine.h"
#include "toolkit/cameras/ZoomCamera.h"
#include "toolkit/easing/EasingCurves.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

/// The zoom camera on the same object as a pinch.
class PinchZoom : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameObject& object = _engine.Engine().CreateGameObject("Camera");
        _view = &object.AddComponent<Render::Camera>();
        _view->SetOrthographicSize(8.0f);
        _zoom = &object.AddComponent<Toolkit::ZoomCamera>();
        _subscription = _zoom->OnZoomChange().Subscribe([this](float factor) { _factor = factor; });
    }

    Testing::TestEngine _engine;
    Render::Camera* _view = nullptr;
    Toolkit::ZoomCamera* _zoom = nullptr;
    float _factor = 0.0f;
    Subscription _subscription;
};

TEST_F(PinchZoom, FingersComingTogetherZoomOutUpToTheLimit)
{
    auto& input = _engine.Engine().GetInput();
    input.InjectPointerDown(1, {100.0f, 500.0f});
    input.InjectPointerDown(2, {700.0f, 500.0f});
    _engine.Step();
    input.InjectPointerMove(2, {600.0f, 500.0f});
    _engine.Step();
    // The gap closes from 600 to 500 pixels, which adds one unit to the starting size of 8.
    EXPECT_FLOAT_EQ(_view->OrthographicSize(), 9.0f);
    EXPECT_FLOAT_EQ(_factor, 4.0f / 9.0f);
    input.InjectPointerMove(2, {300.0f, 500.0f});
    _engine.Step();
    EXPECT_FLOAT_EQ(_view->OrthographicSize(), 10.0f);
    EXPECT_FLOAT_EQ(_factor, 0.4f);

    // The lock drops this frame's change rather than delaying it: the gap grows by 600 without
    // effect, and the next 100 pixels alone bring 10 down to 9.
    _zoom->LockZoomThisFrame();
    input.InjectPointerMove(2, {900.0f, 500.0f});
    _engine.Step();
    EXPECT_FLOAT_EQ(_view->OrthographicSize(), 10.0f) << "locked for this frame";
    input.InjectPointerMove(2, {1000.0f, 500.0f});
    _engine.Step();
    EXPECT_FLOAT_EQ(_view->OrthographicSize(), 9.0f);
}

TEST_F(PinchZoom, AutoZoomReachesTheClampedValueInItsDuration)
{
    // The target 20 is clamped to 10, so halfway the size is near 8 + 2 * 0.75 = 9.5.
    _zoom->AutoZoom(20.0f);
    _engine.Advance(0.15);
    EXPECT_NEAR(
        _view->OrthographicSize(),
        Toolkit::EasingCurves::Evaluate(Toolkit::EasingCurves::Curve::QuadEaseOut, 0.15, 8.0, 2.0, 0.3),
        0.1);
    _engine.Advance(0.2);
    EXPECT_FLOAT_EQ(_view->OrthographicSize(), 10.0f);
    EXPECT_FALSE(_zoom->IsAutoZoom());
}

} // namespace
