#include "platform/render/Camera.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFixture.h"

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

} // namespace
