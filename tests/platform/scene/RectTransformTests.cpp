/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into a
 * rectangle in the space of its root. A parameterised test places one child in a fixed parent for
 * each row of a table. A second test works on a small tree, covering stretched offsets, a move to
 * a scaled parent that keeps the place, and sibling order. Each test builds its own engine and
 * creates its objects in the persistent scene.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

struct RectCase
{
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    Rect expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const RectCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectPlacement : public ::testing::TestWithParam<RectCase>
{ };

// The parent is 1000 x 2000 with its pivot at its bottom-left corner.
TEST_P(RectPlacement, PlacesTheRectangleInItsParent)
{
    Testing::TestEngine engine;
    auto& scene = engine.Engine().GetScenes().Persistent();
    GameObject& parent = scene.CreateObject("Parent", true);
    GameObject& child = scene.CreateObject("Child", true);
    // The cast is to a reference, so an object without a RectTransform would throw here instead of
    // passing on a null pointer.
    auto& p = dynamic_cast<RectTransform&>(parent.GetTransform());
    p.SetPivot({0.0f, 0.0f});
    p.SetSizeDelta({1000.0f, 2000.0f});
    auto& c = dynamic_cast<RectTransform&>(child.GetTransform());
    c.SetParent(&p);
    const RectCase& k = GetParam();
    c.SetAnchors(k.anchorMin, k.anchorMax);
    c.SetPivot(k.pivot);
    c.SetAnchoredPosition(k.anchoredPosition);
    c.SetSizeDelta(k.sizeDelta);
    EXPECT_EQ(c.RectInRoot(), k.expected);
}

// In TopLeftCorner the anchor is at (0, 2000), the position moves the pivot to (10, 1980), and a
// pivot at the top of a 50-high box puts the bottom at 1930. When stretched, sizeDelta is added to
// the anchored span: 1000 - 40 = 960 wide, centred on 500, so the left edge is at 20.
INSTANTIATE_TEST_SUITE_P(
    RectTransform, RectPlacement,
    ::testing::Values(
        RectCase{"CentredBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 975, 100, 50}},
        RectCase{"TopLeftCorner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 1930, 100, 50}},
        RectCase{"StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 960, 1900}},
        RectCase{"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 200}, {0, 30, 1000, 200}}));

TEST(RectTransform, OffsetsAndSiblingsAndKeepingThePlace)
{
    Testing::TestEngine engine;
    auto& scene = engine.Engine().GetScenes().Persistent();
    auto& root = dynamic_cast<RectTransform&>(scene.CreateObject("Root", true).GetTransform());
    root.SetPivot({0.0f, 0.0f});
    root.SetSizeDelta({1000.0f, 1000.0f});
    auto& a = dynamic_cast<RectTransform&>(scene.CreateObject("A", true).GetTransform());
    auto& b = dynamic_cast<RectTransform&>(scene.CreateObject("B", true).GetTransform());
    auto& item = dynamic_cast<RectTransform&>(scene.CreateObject("Item", true).GetTransform());
    a.SetParent(&root);
    b.SetParent(&root);
    item.SetParent(&a);
    a.SetAnchoredPosition({-200.0f, 100.0f});
    b.SetAnchoredPosition({300.0f, -50.0f});
    // The scale must be set before the item moves here, since the width check below relies on it.
    b.SetLocalScale({2.0f, 2.0f, 1.0f});

    // Stretched offsets.
    item.SetAnchors({0, 0}, {1, 1});
    // With the anchors on opposite corners, the offsets are the distances of the item's corners
    // from the parent's corners, so a positive minimum and a negative maximum both inset the item.
    item.SetOffsetMin({10.0f, 20.0f});
    item.SetOffsetMax({-30.0f, -40.0f});
    EXPECT_EQ(item.OffsetMin(), (Vector2{10.0f, 20.0f}));
    EXPECT_EQ(item.OffsetMax(), (Vector2{-30.0f, -40.0f}));
    const Rect before = item.RectInRoot();

    // Passing true keeps the item's place: its centre stays put in root space, although a and b
    // sit at different positions. Its size is not compensated, so the width doubles under b's
    // scale of 2.
    item.SetParent(&b, true);
    const Rect after = item.RectInRoot();
    EXPECT_NEAR(after.Center().x, before.Center().x, 1e-3f);
    EXPECT_NEAR(after.Center().y, before.Center().y, 1e-3f);
    EXPECT_NEAR(after.width, before.width * 2.0f, 1e-3f) << "the new parent's scale applies";

    // Sibling order follows the order of SetParent calls, so a starts at 0 and b at 1.
    EXPECT_EQ(a.SiblingIndex(), 0);
    a.SetAsLastSibling();
    EXPECT_EQ(a.SiblingIndex(), 1);
    EXPECT_EQ(root.Children().front(), &b);
    // An index past the end is clamped: with two children, 99 becomes 1.
    b.SetSiblingIndex(99);
    EXPECT_EQ(b.SiblingIndex(), 1);
}

} // namespace
