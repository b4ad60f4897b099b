#include "platform/render/Camera.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFixture.h"

#include <algorithm>
#include <functional>
#include <map>

namespace Render = Platform::Render;
namespace UI = Platform::UI;

namespace {

// A floor: its tank sprite, the floor's world-space panel, and the next floor's curtain, all on
// the default layer at orders 0, 5 and 10; a screen canvas over everything.
constexpr const char* kFloor = R"([
  {"name": "Tank", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Panel", "color": "#0000FF", "sortingOrder": 0}}]},
  {"name": "Curtain", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Panel", "color": "#FF0000", "sortingOrder": 10}}]},
  {"name": "Panel", "rect": true, "transform": {"sizeDelta": [2, 1]},
   "components": [{"type": "Canvas", "fields": {"renderMode": 2, "sortingLayer": "Default", "sortingOrder": 5}}],
   "children": [{"name": "Back", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 "components": [{"type": "Image", "fields": {"color": "#00FF00"}}]}]},
  {"name": "Hud", "rect": true, "components": [{"type": "Canvas"}],
   "children": [{"name": "Bar", "rect": true, "transform": {"sizeDelta": [100, 100]},
                 "components": [{"type": "Image", "fields": {"color": "#FFFF00"}}]}]}
])";

// A world panel at 100 pixels a unit (order 5) holding a bar on a canvas of its own at order 20,
// over the curtain at 10.
constexpr const char* kNestedBar = R"([
  {"name": "Curtain", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Panel", "color": "#FF0000", "sortingOrder": 10}}]},
  {"name": "Panel", "rect": true, "transform": {"sizeDelta": [2, 1]},
   "components": [{"type": "Canvas", "fields": {"renderMode": 2, "sortingLayer": "Default", "sortingOrder": 5}}],
   "children": [
     {"name": "Back", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Image", "fields": {"color": "#00FF00"}}]},
     {"name": "Over", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Canvas", "fields": {"renderMode": 2, "sortingLayer": "Default", "overrideSorting": true, "sortingOrder": 20}}],
      "children": [{"name": "Bar", "rect": true, "transform": {"sizeDelta": [1, 0.5]},
                    "components": [{"type": "Image", "fields": {"color": "#0000FF"}}]}]}]}
])";

class WorldCanvas : public Testing::UiFixture
{
protected:
    WorldCanvas()
        : UiFixture(Testing::TestEngine::Options{TIDEMOOR_ASSETS_DIR})
    { }

    void SetUp() override
    {
        auto& camera = GetEngine().CreateGameObject("Camera").AddComponent<Render::Camera>();
        camera.SetOrthographicSize(9.6f);
        camera.SetClearsBackground(false);
        Build(_layout);
        Step();
    }

    /// The colours of the frame's quads in the order they were drawn.
    std::vector<std::string> DrawOrder()
    {
        GetEngine().GetRenderPipeline().Render(_device);
        std::vector<std::string> order;
        for (const auto& call : _device.Quads())
        {
            const Render::Color c = call.quad.color;
            order.emplace_back(
                c.r > 0.5f && c.g > 0.5f ? "hud"
                    : c.r > 0.5f         ? "curtain"
                    : c.g > 0.5f         ? "panel"
                                         : "tank");
        }
        return order;
    }

    Render::NullRenderDevice _device;
    const char* _layout = kFloor;
};

TEST_F(WorldCanvas, DrawsAmongTheSpritesByItsLayerAndOrder)
{
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"tank", "panel", "curtain", "hud"}));
    // 2 x 1 units at 100 pixels a unit, centred on the camera.
    const auto& panel = _device.Quads()[1].quad.dst;
    EXPECT_NEAR(panel.w, 200.0f, 0.01f);
    EXPECT_NEAR(panel.h, 100.0f, 0.01f);
    EXPECT_NEAR(panel.x, 440.0f, 0.01f);

    Get<UI::Canvas>("Panel").SetSortingOrder(20);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"tank", "curtain", "panel", "hud"}));
    // Back in screen space it draws with the interface, over the world.
    Get<UI::Canvas>("Panel").SetRenderMode(UI::ECanvasRenderMode::ScreenSpace);
    GetEngine().GetUi().Refresh();
    const auto order = DrawOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], "tank");
    EXPECT_EQ(order[1], "curtain");
}

TEST_F(WorldCanvas, ADisabledCanvasLeavesTheWorld)
{
    Get<UI::Canvas>("Panel").SetEnabled(false);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"tank", "curtain", "hud"}));
    Get<UI::Canvas>("Panel").SetEnabled(true);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"tank", "panel", "curtain", "hud"}));
}

class NestedWorldCanvas : public WorldCanvas
{
protected:
    NestedWorldCanvas() { _layout = kNestedBar; }
};

TEST_F(NestedWorldCanvas, DrawsByItsOwnOrderAtItsRootsScale)
{
    // DrawOrder names the bar's blue "tank".
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"panel", "curtain", "tank"}));
    EXPECT_FLOAT_EQ(Get<UI::Canvas>("Panel/Over").ScaleFactor(), Get<UI::Canvas>("Panel").ScaleFactor());
    const auto& bar = _device.Quads()[2].quad.dst;
    EXPECT_NEAR(bar.w, 100.0f, 0.01f);
    EXPECT_NEAR(bar.h, 50.0f, 0.01f);
}

// One tree twice: on a world panel (100 pixels a unit, moved and scaled) and on a screen canvas.
// Its nodes stretch with their parents, sit off their pivots, scale (one mirrored, under a scaled
// parent) and one stands under a plain transform, which makes it a root of its own.
std::string PlacedTree(const std::string& prefix, float unit, const std::string& tag)
{
    const auto v = [unit](float x, float y) {
        return "[" + std::to_string(x * unit) + ", " + std::to_string(y * unit) + "]";
    };
    // Its canvas in the red, the node in the blue.
    const auto image = [&prefix](int shade) {
        return R"("components": [{"type": "Image", "fields": {"color": "#)" + prefix + std::to_string(shade)
            + R"(0"}}])";
    };
    return R"([{"name": ")" + tag + "A"
        + R"(", "rect": true, "transform": {"anchorMin": [0.1, 0.2], "anchorMax": [0.9, 0.7], "pivot": [0.2, 0.8],
                 "sizeDelta": )"
        + v(-0.3f, 0.1f) + R"(, "anchoredPosition": )" + v(0.05f, -0.02f) + R"(}, )" + image(1) + R"(,
       "children": [{"name": ")"
        + tag + "B" + R"(", "rect": true, "transform": {"scale": [0.5, 0.25, 1], "sizeDelta": )" + v(0.6f, 0.4f)
        + R"(, "anchoredPosition": )" + v(0.3f, 0.1f) + R"(}, )" + image(2) + R"(,
         "children": [{"name": ")"
        + tag + "C" + R"(", "rect": true, "transform": {"scale": [-1, 3, 1], "pivot": [0.7, 0.1], "sizeDelta": )"
        + v(0.2f, 0.3f) + R"(, "anchoredPosition": )" + v(0.15f, -0.05f) + R"(}, )" + image(3) + R"(}]}]},
      {"name": ")"
        + tag + "D" + R"(", "transform": {"position": [0.4, 0.2, 0]},
       "children": [{"name": ")"
        + tag + "E" + R"(", "rect": true, "transform": {"sizeDelta": )" + v(0.5f, 0.5f) + R"(}, )" + image(4)
        + R"(}]}])";
}

class PlacedGraphics : public WorldCanvas
{
protected:
    PlacedGraphics()
    {
        _tree =
            R"([{"name": "Panel", "rect": true, "transform": {"sizeDelta": [2, 1], "position": [0.3, -0.7, 0], "scale": [1.5, 0.8, 1]},
                     "components": [{"type": "Canvas", "fields": {"renderMode": 2, "sortingLayer": "Default"}}],
                     "children": )"
            + PlacedTree("0000", 1.0f, "W") + R"(},
                    {"name": "Hud", "rect": true, "components": [{"type": "Canvas"}], "children": )"
            + PlacedTree("FF00", 700.0f, "H") + "}]";
        _layout = _tree.c_str();
    }

    std::string _tree;
};

TEST_F(PlacedGraphics, EachGraphicIsDrawnExactlyWhereItsCanvasMapsItsRectangle)
{
    DrawOrder();
    // Mapped at draw time, while the world canvas still sees the camera.
    std::map<std::string, Render::RectF> expected;
    // Node paths with each canvas's tag in place of '%'.
    const char* nodes[] = {"", "%A", "%A/%B", "%A/%B/%C", "%D/%E"};
    const auto pathOf = [&nodes](bool hud, int node) {
        std::string path = std::string(hud ? "Hud/" : "Panel/") + nodes[node];
        std::replace(path.begin(), path.end(), '%', hud ? 'H' : 'W');
        return path;
    };
    for (const bool hud : {false, true})
    {
        auto& canvas = Get<UI::Canvas>(hud ? "Hud" : "Panel");
        for (int node = 1; node <= 4; node++)
        {
            const std::string path = pathOf(hud, node);
            const auto* rect = Node(path).GetTransform().AsRect();
            ASSERT_NE(rect, nullptr);
            expected[path] = canvas.RootRectToScreen(rect->RectInRoot());
        }
    }
    ASSERT_EQ(_device.Quads().size(), expected.size());
    std::map<std::string, Render::RectF> drawn;
    for (const auto& call : _device.Quads())
    {
        const Render::Color c = call.quad.color;
        const int shade = static_cast<int>(std::lround(c.b * 255.0f / 16.0f));
        ASSERT_GE(shade, 1);
        ASSERT_LE(shade, 4);
        drawn[pathOf(c.r > 0.5f, shade)] = call.quad.dst;
    }
    for (const auto& [path, rect] : expected)
    {
        ASSERT_EQ(drawn.count(path), 1u) << path;
        const Render::RectF& got = drawn[path];
        // The same arithmetic, so the same floats: not merely close.
        EXPECT_EQ(got.x, rect.x) << path;
        EXPECT_EQ(got.y, rect.y) << path;
        EXPECT_EQ(got.w, rect.w) << path;
        EXPECT_EQ(got.h, rect.h) << path;
    }
}

// A world panel well to the right of the camera (which sees x within +-5.4), with things that
// reach into the view from it: one asleep, one faded out, one to be moved there.
constexpr const char* kFarPanel = R"([
  {"name": "Panel", "rect": true, "transform": {"sizeDelta": [2, 1], "position": [20, 0, 0]},
   "components": [{"type": "Canvas", "fields": {"renderMode": 2, "sortingLayer": "Default"}}],
   "children": [
     {"name": "Back", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Image", "fields": {"color": "#00FF00"}}]},
     {"name": "Mover", "rect": true, "transform": {"sizeDelta": [1, 1]}, "components": [{"type": "Image", "fields": {"color": "#0000FF"}}]},
     {"name": "Sleeper", "rect": true, "active": false, "transform": {"anchoredPosition": [-20, 0], "sizeDelta": [1, 1]},
      "components": [{"type": "Image", "fields": {"color": "#FF0000"}}]},
     {"name": "Faded", "rect": true, "transform": {"anchoredPosition": [-20, 2]},
      "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}}],
      "children": [{"name": "Shown", "rect": true, "transform": {"sizeDelta": [1, 1]},
                    "components": [{"type": "Image", "fields": {"color": "#FFFF00"}}]}]},
     {"name": "Holder", "rect": true,
      "children": [{"name": "Inner", "rect": true, "transform": {"sizeDelta": [1, 1]},
                    "components": [{"type": "Canvas", "fields": {"renderMode": 2, "sortingLayer": "Default", "overrideSorting": true, "sortingOrder": 20}}],
                    "children": [{"name": "Carried", "rect": true, "transform": {"sizeDelta": [1, 1]},
                                  "components": [{"type": "Image", "fields": {"color": "#00FF00"}}]}]}]}]}
])";

class FarWorldCanvas : public WorldCanvas
{
protected:
    FarWorldCanvas() { _layout = kFarPanel; }

    /// Draws a frame; answers the colours drawn and whether the panel was left out.
    std::vector<std::string> Frame(bool& culled)
    {
        std::vector<std::string> order = DrawOrder();
        culled = GetEngine().GetRenderPipeline().LastFrame().renderersCulled > 0;
        return order;
    }
};

TEST_F(FarWorldCanvas, IsLeftOutOffTheCameraUntilSomethingUnderItReachesIntoView)
{
    bool culled = false;
    // The first drawing learns what it covers; from then on nothing of it is walked.
    EXPECT_TRUE(Frame(culled).empty());
    EXPECT_FALSE(culled);
    EXPECT_TRUE(Frame(culled).empty());
    EXPECT_TRUE(culled);

    struct Case
    {
        const char* name;
        std::function<void(bool)> reach;
        const char* shows;
    };

    const std::vector<Case> cases{
        {"moved into view",
         [this](bool in) {
             Node("Panel/Mover").GetTransform().AsRect()->SetAnchoredPosition({in ? -20.0f : 0.0f, in ? -2.0f : 0.0f});
         },
         "tank"},
        {"woken in view", [this](bool in) { Node("Panel/Sleeper").SetActive(in); }, "curtain"},
        {"faded in", [this](bool in) { Get<UI::CanvasGroup>("Panel/Faded").SetAlpha(in ? 1.0f : 0.0f); }, "hud"},
        // A canvas of its own inside, carried by a move above it.
        {"carried into view",
         [this](bool in) {
             Node("Panel/Holder").GetTransform().AsRect()->SetAnchoredPosition({in ? -20.0f : 0.0f, in ? -4.0f : 0.0f});
         },
         "panel"},
    };
    for (const Case& c : cases)
    {
        c.reach(true);
        const auto drawn = Frame(culled);
        EXPECT_FALSE(culled) << c.name;
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.shows), drawn.end()) << c.name;
        // Back out of view: left out again after one drawing.
        c.reach(false);
        Frame(culled);
        EXPECT_TRUE(Frame(culled).empty()) << c.name;
        EXPECT_TRUE(culled) << c.name;
    }
    // The camera coming to it draws it without any mark.
    Platform::Transform& eye = GetEngine().GetRenderPipeline().MainCamera()->GetTransform();
    eye.SetLocalPosition({20.0f, 0.0f, eye.LocalPosition().z});
    const auto near = Frame(culled);
    EXPECT_FALSE(culled);
    EXPECT_NE(std::find(near.begin(), near.end(), "panel"), near.end());
}

} // namespace
