/*
 * Builds small screens from JSON and checks where layout groups put their children and how large
 * they make them, comparing rectangles in window pixels. Build ends with a Refresh, so positions
 * can be read straight after it; the tests call Refresh again after a later change before they
 * read the result. One parameterised test runs a shared row through a table of changes and also
 * watches the pass counter, so a missed update and needless work both fail. The last tests cover a
 * resized parent, a new output size and a branch edited while inactive.
 */
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiSystem.h"

#include <functional>

using namespace Platform;
using namespace Platform::UI;

namespace {

class LayoutGroupTest : public Testing::UiFixture
{
protected:
    // Returns a copy, so a rectangle read before a change keeps its old numbers and has to be read
    // again afterwards. The path has to name a node that exists.
    Render::RectF RectOf(std::string_view path) { return UiTestHooks::Read(path)->rect; }
};

TEST_F(LayoutGroupTest, AColumnStacksItsChildrenWithPaddingAndSpacingAndFitsThem)
{
    // Padding reads left, right, top, bottom, as the sums below show. Hidden is inactive and Free
    // ignores the layout, so neither takes up room or a gap: the two children left share one
    // spacing of 5.
    Build(R"([{"name": "Screen", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "Column", "rect": true,
       "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [500, 10]},
       "components": [{"type": "VerticalLayoutGroup",
         "fields": {"padding": [10, 20, 30, 40], "spacing": 5, "fitHeight": true, "childAlignment": 1}}],
       "children": [
         {"name": "A", "rect": true, "transform": {"sizeDelta": [100, 50]}},
         {"name": "Hidden", "rect": true, "active": false, "transform": {"sizeDelta": [100, 999]}},
         {"name": "B", "rect": true, "transform": {"sizeDelta": [200, 70]},
          "components": [{"type": "LayoutElement", "fields": {"preferredHeight": 80}}]},
         {"name": "Free", "rect": true, "transform": {"sizeDelta": [10, 10]},
          "components": [{"type": "LayoutElement", "fields": {"ignoreLayout": true}}]}]}]}])");
    // Window pixels equal canvas units at 1080 x 1920; y runs down from the top.
    const Render::RectF column = RectOf("Screen/Column");
    // fitHeight replaces the authored height of 10 with 195. B counts with its own 70 and not the
    // preferred 80, which matters only to a group that controls child heights.
    EXPECT_FLOAT_EQ(column.h, 30 + 50 + 5 + 70 + 40) << "B keeps its own height: the column does not control it";
    const Render::RectF a = RectOf("Screen/Column/A");
    const Render::RectF b = RectOf("Screen/Column/B");
    EXPECT_FLOAT_EQ(a.y, 30.0f);
    EXPECT_FLOAT_EQ(b.y, 30.0f + 50.0f + 5.0f);
    // Centred across the inner width (500 - 10 - 20).
    EXPECT_FLOAT_EQ(a.x, 10.0f + (470.0f - 100.0f) / 2.0f);
    EXPECT_FLOAT_EQ(b.x, 10.0f + (470.0f - 200.0f) / 2.0f);

    // A child that appears is laid out at the next pass, without being asked.
    Node("Screen/Column/Hidden").SetActive(true);
    GetEngine().GetUi().Refresh();
    // Hidden sits between A and B, so B moves down by 999 plus one more gap, from 85 to 1089, and
    // the column grows from 195 to 1199.
    EXPECT_FLOAT_EQ(RectOf("Screen/Column/B").y, 30.0f + 50.0f + 5.0f + 999.0f + 5.0f);
    EXPECT_FLOAT_EQ(RectOf("Screen/Column").h, 30 + 50 + 5 + 999 + 5 + 70 + 40);
}

TEST_F(LayoutGroupTest, ARowControlsAndExpandsItsChildren)
{
    // The preferred widths are the starting point, and the gap comes off before the rest is
    // shared: 600 - 10 - (100 + 200) = 290, or 145 for each child.
    Build(R"([{"name": "Screen", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "Row", "rect": true,
       "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [600, 100]},
       "components": [{"type": "HorizontalLayoutGroup", "fields": {"spacing": 10, "controlChildWidth": true,
         "controlChildHeight": true, "forceExpandWidth": true, "forceExpandHeight": true}}],
       "children": [
         {"name": "A", "rect": true, "components": [{"type": "LayoutElement", "fields": {"preferredWidth": 100}}]},
         {"name": "B", "rect": true, "components": [{"type": "LayoutElement", "fields": {"preferredWidth": 200}}]}]}]}])");
    const Render::RectF a = RectOf("Screen/Row/A");
    const Render::RectF b = RectOf("Screen/Row/B");
    // 290 of room left, shared out.
    EXPECT_FLOAT_EQ(a.w, 100.0f + 145.0f);
    EXPECT_FLOAT_EQ(b.w, 200.0f + 145.0f);
    EXPECT_FLOAT_EQ(b.x, a.w + 10.0f);
    // Neither child asks for a height, so the row's full 100 comes from controlling and expanding
    // them.
    EXPECT_FLOAT_EQ(a.h, 100.0f);
}

TEST_F(LayoutGroupTest, NestedLayoutsSizeToTheirContentFirst)
{
    // Inner has to be measured before Outer. Its width is 40 + 50 = 90, and the height it wants is
    // that of its taller child, 90. Inner does not fit its own height; Outer sets it through
    // controlChildHeight. Working from the outside in would fit Outer to a size Inner no longer
    // has.
    Build(R"([{"name": "Screen", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "Outer", "rect": true,
       "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]},
       "components": [{"type": "VerticalLayoutGroup", "fields": {"fitHeight": true, "fitWidth": true,
         "controlChildHeight": true}}],
       "children": [{"name": "Inner", "rect": true,
         "components": [{"type": "HorizontalLayoutGroup", "fields": {"fitWidth": true}}],
         "children": [{"name": "X", "rect": true, "transform": {"sizeDelta": [40, 60]}},
                      {"name": "Y", "rect": true, "transform": {"sizeDelta": [50, 90]}}]}]}]}])");
    EXPECT_FLOAT_EQ(RectOf("Screen/Outer").h, 90.0f);
    EXPECT_FLOAT_EQ(RectOf("Screen/Outer").w, 90.0f);
    EXPECT_FLOAT_EQ(RectOf("Screen/Outer/Inner").h, 90.0f);
}

// A row of a label and three boxes; every kind of change is laid out at the next pass, and a
// pass with nothing changed lays out nothing.
constexpr const char* kMarkedRow = R"([{"name": "Screen", "rect": true, "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Row", "rect": true, "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
      "sizeDelta": [800, 100]},
     "components": [{"type": "HorizontalLayoutGroup", "fields": {"controlChildWidth": true}}],
     "children": [
       {"name": "Text", "rect": true, "components": [{"type": "Label", "fields": {"text": "ab", "fontSize": 40}}]},
       {"name": "A", "rect": true, "transform": {"sizeDelta": [100, 50]}},
       {"name": "B", "rect": true, "transform": {"sizeDelta": [30, 50]},
        "components": [{"type": "LayoutElement", "fields": {"preferredWidth": 70}}]},
       {"name": "C", "rect": true, "transform": {"sizeDelta": [10, 50]}}]},
    {"name": "Spare", "rect": true, "transform": {"sizeDelta": [60, 50]}}]}])";

// A free function because the lambdas in the case table have no fixture to call Node on. The
// lookup happens when a case runs, after Build, and the path must exist by then.
GameObject& At(std::string_view path)
{
    return *UiTestHooks::Find(path);
}

// The object must carry a T, as the component is dereferenced straight away.
template <typename T>
T& Of(std::string_view path)
{
    return *At(path).GetComponent<T>();
}

struct MarkCase
{
    const char* name;
    // Stored as a function and not run when the table is made, since the objects it changes exist
    // only once the test body has built the row.
    std::function<void()> change;
    /// Where C's left edge stands after the change (the label is two boxes of 20 at first).
    float cLeft;
};

class LayoutMarks : public LayoutGroupTest, public ::testing::WithParamInterface<MarkCase>
{ };

TEST_P(LayoutMarks, AChangeIsLaidOutAtTheNextPassAndAQuietPassDoesNothing)
{
    Build(kMarkedRow);
    UiSystem& ui = GetEngine().GetUi();
    ui.Refresh();
    // The label takes 2 x 20 = 40, A has no LayoutElement and keeps its 100, and B gets its
    // preferred 70 instead of its authored 30 because the row controls widths. C starts after them
    // at 210.
    ASSERT_FLOAT_EQ(RectOf("Screen/Row/C").x, 40.0f + 100.0f + 70.0f);
    // The counter is compared with itself and not with a fixed number, so the passes spent on
    // building do not matter.
    const uint64_t before = ui.LayoutPasses();
    ui.Refresh();
    EXPECT_EQ(ui.LayoutPasses(), before) << "nothing changed: nothing to lay out";

    GetParam().change();
    ui.Refresh();
    EXPECT_FLOAT_EQ(RectOf("Screen/Row/C").x, GetParam().cLeft);
    // What a pass itself moves settles within a pass or two; then the passes stop again.
    ui.Refresh();
    ui.Refresh();
    const uint64_t settled = ui.LayoutPasses();
    ui.Refresh();
    EXPECT_EQ(ui.LayoutPasses(), settled);
}

// C moves from 210 by what each change adds before it. Four letters of 20, or two of 40 at the
// doubled font size, make the label 80 and put C at 250. Hiding A takes 100 away, leaving 110. A
// spacing of 10 adds three gaps, giving 240. C as first sibling stands at 0.
INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutMarks,
    ::testing::Values(
        MarkCase{"LabelText", []() { Of<Label>("Screen/Row/Text").SetText("abcd"); }, 250.0f},
        MarkCase{"LabelFontSize", []() { Of<Label>("Screen/Row/Text").SetFontSize(80.0f); }, 250.0f},
        MarkCase{"ChildHidden", []() { At("Screen/Row/A").SetActive(false); }, 110.0f},
        MarkCase{
            "ChildResized",
            []() {
                At("Screen/Row/A").GetTransform().AsRect()->SetSizeDelta({150.0f, 50.0f});
            },
            260.0f},
        MarkCase{"SiblingOrder", []() { At("Screen/Row/C").GetTransform().SetSiblingIndex(0); }, 0.0f},
        MarkCase{
            "ChildAdded",
            []() {
                Transform& spare = At("Screen/Spare").GetTransform();
                // The parent is set first because a sibling index counts among the children of the
                // current parent. Index 1 puts Spare before A, so its 60 pushes C to 270; behind C
                // it would leave C at 210.
                spare.SetParent(&At("Screen/Row").GetTransform());
                spare.SetSiblingIndex(1);
            },
            270.0f},
        MarkCase{"ElementWish", []() { Of<LayoutElement>("Screen/Row/B").SetPreferredWidth(90.0f); }, 230.0f},
        MarkCase{"GroupField", []() { Of<HorizontalLayoutGroup>("Screen/Row").SetSpacing(10.0f); }, 240.0f}),
    [](const ::testing::TestParamInfo<MarkCase>& test) { return test.param.name; });

TEST_F(LayoutGroupTest, AStretchedLayoutFollowsItsParentAndTheWindow)
{
    Build(R"([{"name": "Screen", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "rect": true, "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "sizeDelta": [400, 100]},
       "children": [{"name": "Row", "rect": true,
         "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "HorizontalLayoutGroup", "fields": {"childAlignment": 2}}],
         "children": [{"name": "A", "rect": true, "transform": {"sizeDelta": [100, 50]}}]}]},
      {"name": "Bar", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0, 0],
        "sizeDelta": [0, 100]},
       "components": [{"type": "HorizontalLayoutGroup", "fields": {"childAlignment": 2}}],
       "children": [{"name": "B", "rect": true, "transform": {"sizeDelta": [100, 50]}}]}]}])");
    // Row stretches over Panel and Bar over the screen's width, so A starts at 400 - 100 = 300 and
    // B at 1080 - 100 = 980.
    UiSystem& ui = GetEngine().GetUi();
    // Aligned right: each box's left edge follows the width of what it is laid out in.
    EXPECT_FLOAT_EQ(RectOf("Screen/Panel/Row/A").x, 300.0f);
    EXPECT_FLOAT_EQ(RectOf("Screen/Bar/B").x, 980.0f);
    // Neither Row, Bar nor their children are touched here. Their layouts must notice that the
    // width around them changed: 600 - 100 = 500 and 1440 - 100 = 1340.
    Node("Screen/Panel").GetTransform().AsRect()->SetSizeDelta({600.0f, 100.0f});
    ui.SetOutputSize({1440, 1920});
    ui.Refresh();
    EXPECT_FLOAT_EQ(RectOf("Screen/Panel/Row/A").x, 500.0f);
    EXPECT_FLOAT_EQ(RectOf("Screen/Bar/B").x, 1340.0f);
}

TEST_F(LayoutGroupTest, ABranchChangedWhileAsleepIsLaidOutWhenItWakes)
{
    Build(R"([{"name": "Screen", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "Column", "rect": true, "active": false,
       "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [500, 500]},
       "components": [{"type": "VerticalLayoutGroup"}],
       "children": [{"name": "A", "rect": true, "transform": {"sizeDelta": [100, 50]}},
                    {"name": "B", "rect": true, "transform": {"sizeDelta": [100, 50]}}]}]}])");
    UiSystem& ui = GetEngine().GetUi();
    Node("Screen/Column").SetActive(true);
    // Lays the column out once while awake, which puts B at 50. The final check can then tell a
    // fresh layout from a leftover one.
    ui.Refresh();
    Node("Screen/Column").SetActive(false);
    Node("Screen/Column/A").GetTransform().AsRect()->SetSizeDelta({100.0f, 80.0f});
    // Passes run while the branch is asleep. If they discarded the note that A changed, B would
    // still stand at 50 after waking, not at A's new height of 80.
    ui.Refresh();
    ui.Refresh();
    Node("Screen/Column").SetActive(true);
    ui.Refresh();
    EXPECT_FLOAT_EQ(RectOf("Screen/Column/B").y, 80.0f);
}

} // namespace
