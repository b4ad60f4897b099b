/*
 * Measures how much of a sprite is drawn under sprite masks by rendering into a device that
 * records its draw calls and adding up the areas of the shapes. MaskScene builds the engine, the
 * camera and a square sprite, its Add methods place masks and sprites, and Draw renders a frame
 * and returns the area. The table of cases varies position, turn, sorting order and interaction
 * against one mask. The last tests cover two masks together, the refusal of a concave outline, and
 * the polygon clipping by itself.
 */
#include "platform/render/Camera.h"
#include "platform/render/PolygonClip.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "support/TestEngine.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Render;
using Testing::TempDir;
using Testing::TestEngine;

namespace {
/// Area covered by the frame's drawings, in window pixels (quads and triangles).
float DrawnArea(const NullRenderDevice& device)
{
    float area = 0.0f;
    for (const auto& call : device.Quads())
    {
        // Quads without a texture are flat fills, not sprites, and would swamp the sum.
        if (call.quad.texture != 0)
        {
            area += call.quad.dst.w * call.quad.dst.h;
        }
    }
    for (const auto& call : device.Geometry())
    {
        for (size_t i = 0; i + 2 < call.triangles.size(); i += 3)
        {
            const Vector2 a = call.triangles[i].position;
            const Vector2 b = call.triangles[i + 1].position;
            const Vector2 c = call.triangles[i + 2].position;
            // Half the cross product of two sides is the triangle's area, and abs makes the
            // winding irrelevant. The corners (0, 0), (100, 0) and (0, 100) give 10000 * 0.5 =
            // 5000. Shapes that overlap are counted twice, so a part drawn two times shows as too
            // large an area.
            area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        }
    }
    return area;
}

/// An engine whose assets hold one 100 x 100 sprite "Square"; a camera where one world unit is
/// 100 window pixels.
struct MaskScene
{
    // Declared before the engine and so destroyed after it, which keeps the folder in place for as
    // long as the engine lives.
    TempDir assets;
    std::unique_ptr<TestEngine> t;
    NullRenderDevice device{SizeI{1080, 1920}};

    MaskScene()
    {
        std::ofstream(assets.Path() / "Square.svg")
            << R"(<svg viewBox="0 0 100 100"><rect width="100" height="100"/></svg>)";
        t = std::make_unique<TestEngine>(TestEngine::Options{assets.Path()});
        // The orthographic size is half the view's height: 1920 pixels over 2 * 9.6 units gives
        // 100 pixels to a unit.
        t->Engine().CreateGameObject("Camera").AddComponent<Camera>().SetOrthographicSize(9.6f);
    }

    // The range leaves out its back end and takes in its front end, so from order - 1 to order it
    // covers just the one sorting order given.
    SpriteMask& AddMask(Vector3 position, int order)
    {
        auto& mask = t->Engine().CreateGameObject("Mask").AddComponent<SpriteMask>();
        mask.GetTransform().SetLocalPosition(position);
        mask.SetSprite("Square");
        mask.SetCustomRangeActive(true);
        mask.SetFrontRange(0, order);
        mask.SetBackRange(0, order - 1);
        return mask;
    }

    SpriteRenderer& AddSprite(Vector3 position, int order, EMaskInteraction interaction)
    {
        auto& sprite = t->Engine().CreateGameObject("Sprite").AddComponent<SpriteRenderer>();
        sprite.GetTransform().SetLocalPosition(position);
        sprite.SetSprite("Square");
        sprite.SetSortingOrder(order);
        sprite.SetMaskInteraction(interaction);
        return sprite;
    }

    float Draw()
    {
        t->Engine().GetRenderPipeline().Render(device);
        return DrawnArea(device);
    }
};

struct MaskCase
{
    const char* name;
    // In world units, with the mask centred on the origin; the rotation below is in degrees and
    // the area in square window pixels.
    Vector3 spriteAt;
    float rotation;
    int order;
    EMaskInteraction interaction;
    float area;
};

// GoogleTest finds this by its argument's type, so it has to stay in the namespace of MaskCase for
// failures to print the case's name.
void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpriteMaskClip : public testing::TestWithParam<MaskCase>
{ };
} // namespace

TEST_P(SpriteMaskClip, ShowsOnlyTheCoveredPart)
{
    const MaskCase& c = GetParam();
    MaskScene scene;
    scene.AddMask({0.0f, 0.0f, 0.0f}, 3);
    SpriteRenderer& sprite = scene.AddSprite(c.spriteAt, c.order, c.interaction);
    sprite.GetTransform().SetLocalRotation(c.rotation);
    EXPECT_NEAR(scene.Draw(), c.area, 1.0f);
}

// The whole square covers 100 x 100 = 10000 pixels, and a shift of 0.5 units moves it 50 pixels,
// leaving 50 x 100 = 5000 under the mask. Turned by 45 degrees, each corner reaches 70.71 - 50 =
// 20.71 pixels past the mask and loses 20.71 squared, about 428.9, so four of them leave 8284.3.
// With no mask in range, a sprite visible only inside masks is not drawn at all.
INSTANTIATE_TEST_SUITE_P(
    SpriteMask, SpriteMaskClip,
    testing::ValuesIn(std::vector<MaskCase>{
        {"WhollyInside", {0.0f, 0.0f, 0.0f}, 0.0f, 3, EMaskInteraction::VisibleInsideMask, 10000.0f},
        {"HalfOutsideShowsHalf", {0.5f, 0.0f, 0.0f}, 0.0f, 3, EMaskInteraction::VisibleInsideMask, 5000.0f},
        {"CornerOverlapShowsAQuarter", {0.5f, 0.5f, 0.0f}, 0.0f, 3, EMaskInteraction::VisibleInsideMask, 2500.0f},
        {"WhollyOutsideShowsNothing", {2.0f, 0.0f, 0.0f}, 0.0f, 3, EMaskInteraction::VisibleInsideMask, 0.0f},
        // A square turned 45 degrees about the mask's centre loses its four corners.
        {"TurnedLosesItsCorners", {0.0f, 0.0f, 0.0f}, 45.0f, 3, EMaskInteraction::VisibleInsideMask, 8284.3f},
        {"OrderAboveTheRangeHasNoMask", {0.0f, 0.0f, 0.0f}, 0.0f, 4, EMaskInteraction::VisibleInsideMask, 0.0f},
        {"OrderAtTheBackIsOutOfRange", {0.0f, 0.0f, 0.0f}, 0.0f, 2, EMaskInteraction::VisibleInsideMask, 0.0f},
        {"OutsideShowsTheOtherHalf", {0.5f, 0.0f, 0.0f}, 0.0f, 3, EMaskInteraction::VisibleOutsideMask, 5000.0f},
        {"NoInteractionIsNotClipped", {0.5f, 0.0f, 0.0f}, 0.0f, 3, EMaskInteraction::None, 10000.0f},
    }),
    [](const testing::TestParamInfo<MaskCase>& row) { return std::string(row.param.name); });

TEST(SpriteMask, TwoMasksInRangeEachShowTheirOwnPart)
{
    MaskScene scene;
    scene.AddMask({-0.75f, 0.0f, 0.0f}, 3);
    scene.AddMask({0.75f, 0.0f, 0.0f}, 3);
    // A sprite 3 units wide over both masks and the gap between them.
    SpriteRenderer& wide = scene.AddSprite({0.0f, 0.0f, 0.0f}, 3, EMaskInteraction::VisibleInsideMask);
    wide.GetTransform().SetLocalScale({3.0f, 1.0f, 1.0f});
    // The masks span -1.25 to -0.25 and 0.25 to 1.25, both within the sprite's -1.5 to 1.5, so two
    // full squares show. Keeping only what lies inside both masks would give 0.
    EXPECT_NEAR(scene.Draw(), 20000.0f, 1.0f);
}

TEST(SpriteMask, AConcaveOutlineIsRefusedAndTheOldShapeKept)
{
    TestEngine t;
    Testing::CapturingLogSink log;
    auto& mask = t.Engine().CreateGameObject("Mask").AddComponent<SpriteMask>();
    mask.SetOutline({{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 2.0f}});
    // The point (1, 0.5) dents the right side, so the outline turns the other way there. The count
    // of three points below is that of the triangle set before.
    mask.SetOutline({{0.0f, 0.0f}, {2.0f, 0.0f}, {1.0f, 0.5f}, {2.0f, 2.0f}, {0.0f, 2.0f}});
    EXPECT_EQ(mask.Outline().size(), 3u);
    EXPECT_TRUE(log.Contains("not convex"));
}

TEST(PolygonClip, OutsidePiecesCoverTheRestExactlyOnce)
{
    const std::vector<Vertex> square = {
        {{0.0f, 0.0f}, {}, {}}, {{10.0f, 0.0f}, {}, {}}, {{10.0f, 10.0f}, {}, {}}, {{0.0f, 10.0f}, {}, {}}};
    const std::vector<Vector2> triangle = {{2.0f, 2.0f}, {8.0f, 2.0f}, {5.0f, 8.0f}};
    const auto area = [](const std::vector<Vertex>& polygon) {
        float sum = 0.0f;
        for (size_t i = 0; i < polygon.size(); i++)
        {
            const Vector2 a = polygon[i].position;
            const Vector2 b = polygon[(i + 1) % polygon.size()].position;
            // Adds up twice the signed area, edge by edge; the modulo above joins the last corner
            // to the first.
            sum += a.x * b.y - b.x * a.y;
        }
        return std::abs(sum) * 0.5f;
    };
    float outside = 0.0f;
    for (const auto& piece : PolygonClip::Outside(square, triangle))
    {
        outside += area(piece);
    }
    EXPECT_NEAR(area(PolygonClip::Inside(square, triangle)), 18.0f, 1e-3f);
    // The triangle has base 6 and height 6, so its area is 18 and the pieces around it must make
    // up 82. A gap between them would lower the sum and an overlap would raise it.
    EXPECT_NEAR(outside, 100.0f - 18.0f, 1e-3f);
}
