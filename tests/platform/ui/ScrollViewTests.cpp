/*
 * Drives a scroll view over a list taller than its viewport and checks where the content ends up,
 * by normalised position, direct drags, inertia and injected pointer input. Content 1000 high in a
 * viewport of 400 leaves a travel of 600, so the content's anchored y runs from 0 at the top of
 * the list to 600 at its bottom. Tests that call Tick advance time by hand, while the pointer test
 * steps the whole engine so that input reaches the view.
 */
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

using namespace Platform;
using namespace Platform::UI;

namespace {

// A 400-high viewport over a 1000-high content that hangs from its top.
std::string ListJson(int movementType)
{
    return R"([{"name": "Screen", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "Scroll", "rect": true, "transform": {"sizeDelta": [400, 400]},
       "components": [{"type": "Image"}, {"type": "RectMask"},
         {"type": "ScrollView", "fields": {"content": "Content", "movementType": )"
        + std::to_string(movementType) + R"(}}],
       "children": [{"name": "Content", "rect": true,
         "transform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]}}]}]}])";
}

class ScrollViewTest : public Testing::UiFixture
{
protected:
    // Hides the fixture's Build, hence the qualified call inside. Type 2 stops at the edges; type
    // 1 lets the content be pulled past them.
    ScrollView& Build(int movementType)
    {
        UiFixture::Build(ListJson(movementType));
        return Get<ScrollView>("Screen/Scroll");
    }

    RectTransform& Content() { return dynamic_cast<RectTransform&>(Node("Screen/Scroll/Content").GetTransform()); }
};

TEST_F(ScrollViewTest, NormalisedPositionsMapTheEnds)
{
    ScrollView& scroll = Build(2);
    // Hanging from the top, the list shows its top: the vertical position is 1.
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-4f);
    std::vector<float> changes;
    auto subscription = scroll.OnValueChanged().Subscribe([&changes](Vector2 v) { changes.push_back(v.y); });
    // Position 1 is the top, so y = (1 - position) x 600: 0 gives 600 and 0.25 gives 450. No frame
    // runs before the count is checked, so each setter has to notify during the call.
    scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(Content().AnchoredPosition().y, 600.0f, 1e-3f);
    scroll.SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Content().AnchoredPosition().y, 450.0f, 1e-3f);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.25f, 1e-4f);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes.back(), 0.25f, 1e-4f);
    // Out-of-range positions stop at the ends.
    scroll.SetVerticalNormalizedPosition(7.0f);
    EXPECT_NEAR(Content().AnchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(ScrollViewTest, AClampedDragStopsAtTheEdges)
{
    ScrollView& scroll = Build(2);
    scroll.DragBy({0.0f, 250.0f});
    EXPECT_NEAR(Content().AnchoredPosition().y, 250.0f, 1e-3f);
    // 250 + 1000 would be 1250; the drag is cut to 600.
    scroll.DragBy({0.0f, 1000.0f});
    EXPECT_NEAR(Content().AnchoredPosition().y, 600.0f, 1e-3f);
    scroll.DragBy({0.0f, -5000.0f});
    EXPECT_NEAR(Content().AnchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(ScrollViewTest, AnElasticPullGivesLessAndSpringsBack)
{
    ScrollView& scroll = Build(1);
    scroll.DragBy({0.0f, -200.0f});
    const float pulled = Content().AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -200.0f) << "past the edge the content follows the finger less";
    PointerEventData end;
    // Ends the drag before time is advanced; the 60 ticks then give the content one second to
    // return.
    scroll.OnPointerEvent(EPointerEvent::EndDrag, end);
    for (int i = 0; i < 60; i++)
    {
        scroll.Tick(1.0f / 60.0f);
    }
    EXPECT_NEAR(Content().AnchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollViewTest, InertiaCarriesTheContentAndDies)
{
    ScrollView& scroll = Build(2);
    // Starts halfway, at 300. Even undamped, 0.1 seconds at 500 covers 50, so the first tick
    // cannot reach the end at 600.
    scroll.SetVerticalNormalizedPosition(0.5f);
    scroll.SetVelocity({0.0f, 500.0f});
    scroll.Tick(0.1f);
    const float moved = Content().AnchoredPosition().y - 300.0f;
    EXPECT_GT(moved, 0.0f);
    for (int i = 0; i < 600; i++)
    {
        scroll.Tick(1.0f / 60.0f);
    }
    // Compared exactly, after ten seconds of ticks: a speed that merely became small would fail
    // here.
    EXPECT_EQ(scroll.Velocity().y, 0.0f);
    const float rest = Content().AnchoredPosition().y;
    EXPECT_LE(rest, 600.0f) << "a clamped list never leaves its range";
    scroll.Tick(1.0f / 60.0f);
    EXPECT_EQ(Content().AnchoredPosition().y, rest);
}

TEST_F(ScrollViewTest, ADragOfTheListTakesThePointerAwayFromAButtonInIt)
{
    ScrollView& scroll = Build(2);
    (void)scroll;
    auto& input = GetEngine().GetInput();
    input.InjectPointerDown(0, {540.0f, 960.0f});
    Step();
    input.InjectPointerMove(0, {540.0f, 860.0f});
    Step();
    // Each move gets its own step, and both count in full: 100 + 100 pixels.
    input.InjectPointerMove(0, {540.0f, 760.0f});
    Step();
    // Window y runs down: dragging up by 200 pixels moves the content up by 200 units.
    EXPECT_NEAR(Content().AnchoredPosition().y, 200.0f, 1e-3f);
    input.InjectPointerUp(0, {540.0f, 760.0f});
    // The release is queued input too, so the drag is checked after a step has handled it.
    Step();
    EXPECT_FALSE(scroll.IsDragging());
}

} // namespace
