#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiSystem.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

class LayoutGroupTest : public Testing::UiFixture
{
protected:
    Render::RectF RectOf(std::string_view path) { return UiTestHooks::Read(path)->rect; }
};

TEST_F(LayoutGroupTest, AColumnStacksItsChildrenWithPaddingAndSpacingAndFitsThem)
{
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
    EXPECT_FLOAT_EQ(RectOf("Screen/Column/B").y, 30.0f + 50.0f + 5.0f + 999.0f + 5.0f);
    EXPECT_FLOAT_EQ(RectOf("Screen/Column").h, 30 + 50 + 5 + 999 + 5 + 70 + 40);
}

TEST_F(LayoutGroupTest, ARowControlsAndExpandsItsChildren)
{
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
    EXPECT_FLOAT_EQ(a.h, 100.0f);
}

TEST_F(LayoutGroupTest, NestedLayoutsSizeToTheirContentFirst)
{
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

} // namespace
