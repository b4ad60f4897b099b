/*
 * Checks which object a screen point hits and which one takes the tap, on a scene of two canvases.
 * SetUp builds that scene before each test and counts the button's clicks, so a test can compare
 * what Tap or RaycastTop returns with the counter. Tap acts at once, while injected pointer events
 * wait for a Step. Touch points have y growing downwards, whereas the anchors in the templates
 * grow upwards.
 */
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiSystem.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

// A button in the middle of the screen, an overlay over the whole screen (inactive), and a
// second canvas with a higher order holding a small panel in the top-left corner.
constexpr const char* kScreen = R"([
  {"name": "Screen", "rect": true, "components": [{"type": "Canvas"}], "children": [
    {"name": "Buy", "rect": true, "transform": {"sizeDelta": [300, 120]},
     "components": [{"type": "Image", "fields": {"color": "#4CC26A"}}, {"type": "Button"}],
     "children": [{"name": "Label", "rect": true, "components": [{"type": "Label", "fields": {"text": "Buy"}}]}]},
    {"name": "Overlay", "rect": true, "active": false,
     "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "fields": {"color": "#00000080"}}]}
  ]},
  {"name": "Popup", "rect": true, "components": [{"type": "Canvas", "fields": {"sortingOrder": 10}}], "children": [
    {"name": "Corner", "rect": true,
     "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [200, 200]},
     "components": [{"type": "Image"}]}
  ]}
])";

class UiRaycast : public Testing::UiFixture
{
protected:
    void SetUp() override
    {
        Build(kScreen);
        _subscription = Get<Button>("Screen/Buy").OnClick().Subscribe([this]() { _clicks++; });
    }

    // Middle of a 1080 by 1920 screen, where the 300 by 120 button covers x 390 to 690 and y 900
    // to 1020.
    Vector2 kCentre{540.0f, 960.0f};
    int _clicks = 0;
    // Declared after _clicks, so it is destroyed before the counter its handler writes to.
    Subscription _subscription;
};

TEST_F(UiRaycast, ATapOnAButtonClicksItOnce)
{
    EXPECT_EQ(GetEngine().GetUi().Tap(kCentre), &Node("Screen/Buy"));
    EXPECT_EQ(_clicks, 1);
    // Beside the button nothing takes the tap.
    EXPECT_EQ(GetEngine().GetUi().Tap({100.0f, 1500.0f}), nullptr);
    EXPECT_EQ(_clicks, 1);
}

TEST_F(UiRaycast, AnOverlayBlocksWhatLiesBeneathIt)
{
    Node("Screen/Overlay").SetActive(true);
    EXPECT_EQ(GetEngine().GetUi().RaycastTop(kCentre), &Node("Screen/Overlay"));
    // The overlay has an image but no button: it takes the hit, and the tap does not fall through
    // to the button below.
    EXPECT_EQ(GetEngine().GetUi().Tap(kCentre), nullptr);
    EXPECT_EQ(_clicks, 0);
    EXPECT_EQ(UiTestHooks::Click("Screen/Buy"), EClickResult::Blocked);

    // An overlay that takes no touches lets them through.
    Get<Image>("Screen/Overlay").SetRaycastTarget(false);
    EXPECT_EQ(UiTestHooks::Click("Screen/Buy"), EClickResult::Clicked);
    EXPECT_EQ(_clicks, 1);
}

TEST_F(UiRaycast, CanvasGroupsAndFlagsDecideWhatTakesTouches)
{
    auto& group = Node("Screen").AddComponent<CanvasGroup>();
    // Not blocking takes the canvas's graphics out of the hit test altogether. The popup's corner
    // panel does not reach the centre, so nothing is left there.
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(GetEngine().GetUi().RaycastTop(kCentre), nullptr);
    group.SetBlocksRaycasts(true);
    // Not interactable is different: the button is still hit, yet it reads as disabled and gets no
    // click.
    group.SetInteractable(false);
    EXPECT_EQ(GetEngine().GetUi().RaycastTop(kCentre), &Node("Screen/Buy"));
    EXPECT_FALSE(UiTestHooks::Read("Screen/Buy")->enabled);
    GetEngine().GetUi().Tap(kCentre);
    EXPECT_EQ(_clicks, 0);
    // The group is released first, so that only the button's own flag can stop the next tap.
    group.SetInteractable(true);
    Get<Button>("Screen/Buy").SetInteractable(false);
    GetEngine().GetUi().Tap(kCentre);
    EXPECT_EQ(_clicks, 0);
}

TEST_F(UiRaycast, AHigherCanvasIsHitFirst)
{
    const auto hits = GetEngine().GetUi().RaycastAll({50.0f, 50.0f});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(&hits.front().graphic->GetGameObject(), &Node("Popup/Corner"));
    // With order -1 the panel drops below the other canvas and loses the same point to the
    // full-screen overlay.
    Get<Canvas>("Popup").SetSortingOrder(-1);
    Node("Screen/Overlay").SetActive(true);
    EXPECT_EQ(GetEngine().GetUi().RaycastTop({50.0f, 50.0f}), &Node("Screen/Overlay"));
}

TEST_F(UiRaycast, TouchesFromTheInputClickThroughTheFrameLoop)
{
    auto& input = GetEngine().GetInput();
    input.InjectPointerDown(0, kCentre);
    // The press is seen in this frame; the click waits for the release.
    Step();
    EXPECT_TRUE(Get<Button>("Screen/Buy").IsPressed());
    EXPECT_EQ(_clicks, 0);
    input.InjectPointerUp(0, kCentre);
    Step();
    EXPECT_EQ(_clicks, 1);

    // A press that slides off the button before the release is no click.
    input.InjectPointerDown(0, kCentre);
    Step();
    input.InjectPointerMove(0, {100.0f, 100.0f});
    input.InjectPointerUp(0, {100.0f, 100.0f});
    // Two frames pass before the check, so a click arriving a frame late would be counted too.
    Step();
    Step();
    EXPECT_EQ(_clicks, 1);
}

TEST_F(UiRaycast, TheLastHookDecidesWhetherTouchesAreProcessed)
{
    auto& ui = GetEngine().GetUi();
    std::vector<bool> seen;
    // Clears the flag and returns false. The second hook returns true without touching the flag,
    // and its answer wins.
    auto first = ui.AddProcessHook([&seen](bool& active) {
        seen.push_back(active);
        active = false;
        return false;
    });
    auto second = ui.AddProcessHook([&seen](bool& active) {
        seen.push_back(active);
        return true;
    });
    auto& input = GetEngine().GetInput();
    input.InjectPointerDown(0, kCentre);
    Step();
    input.InjectPointerUp(0, kCentre);
    Step();
    EXPECT_EQ(_clicks, 1) << "the last hook let the touch through";
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(seen[0]);
    EXPECT_FALSE(seen[1]) << "each hook sees what the ones before left";

    // With the second hook gone the first one is last, so its false now decides and the count
    // stays at 1.
    second.Reset();
    input.InjectPointerDown(0, kCentre);
    Step();
    input.InjectPointerUp(0, kCentre);
    Step();
    EXPECT_EQ(_clicks, 1) << "the remaining hook swallows the touch";
    EXPECT_FALSE(ui.LastProcessRan());
}

TEST_F(UiRaycast, EventTriggerEntriesChangeAtRunTime)
{
    auto& trigger = Node("Popup/Corner").AddComponent<EventTrigger>();
    int first = 0;
    int second = 0;
    uint64_t secondId = 0;
    // The first entry replaces the second while the click is being delivered.
    trigger.AddEntry(EPointerEvent::PointerClick, [&](PointerEventData&) {
        first++;
        // secondId is captured by reference because it is set only after this entry is added. On
        // the tap the removed entry must not run, nor the new one in the same delivery, or second
        // would be 1 or 10 instead of 0.
        trigger.RemoveEntry(secondId);
        trigger.AddEntry(EPointerEvent::PointerClick, [&second](PointerEventData&) { second += 10; });
    });
    secondId = trigger.AddEntry(EPointerEvent::PointerClick, [&second](PointerEventData&) { second++; });
    GetEngine().GetUi().Tap({50.0f, 50.0f});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Drops both the first entry and the one it added, so the next tap raises second by 1, not by
    // 11.
    trigger.ClearEntries(EPointerEvent::PointerClick);
    trigger.AddEntry(EPointerEvent::PointerClick, [&second](PointerEventData&) { second++; });
    GetEngine().GetUi().Tap({50.0f, 50.0f});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(UiRaycast, TheMaskClipsTouches)
{
    // A list in a masked viewport: the part of an item outside the viewport takes no touch.
    Build(
        R"([{"name": "List", "rect": true, "components": [{"type": "Canvas", "fields": {"sortingOrder": 20}}],
      "children": [{"name": "Viewport", "rect": true,
        "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 400]},
        "components": [{"type": "RectMask"}],
        "children": [{"name": "Item", "rect": true,
          "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 800]},
          "components": [{"type": "Image"}, {"type": "Button"}]}]}]}])",
        "List");
    // The viewport is the bottom 400 of 1920, y 1520 to 1920, and the item reaches up to y 1120.
    // So 1800 lies in both, while 1300 lies in the item but is clipped.
    EXPECT_EQ(GetEngine().GetUi().RaycastTop({200.0f, 1800.0f}), &Node("List/Viewport/Item"));
    EXPECT_NE(GetEngine().GetUi().RaycastTop({200.0f, 1300.0f}), &Node("List/Viewport/Item"));
}

} // namespace
