#include "platform/render/Camera.h"
#include "platform/ui/RendererExtensions.h"
#include "platform/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace Render = Platform::Render;
namespace UI = Platform::UI;

namespace {
// An island of 2 x 1 world units at (0, 4) on a world canvas, and a bar on a screen canvas.
constexpr const char* kMap = R"([
  {"name": "Island", "rect": true, "transform": {"position": [0, 4, 0], "sizeDelta": [2, 1]},
   "components": [{"type": "Canvas", "fields": {"renderMode": 2}}],
   "children": [{"name": "Art", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]},
  {"name": "Hud", "rect": true, "components": [{"type": "Canvas"}],
   "children": [{"name": "Bar", "rect": true, "transform": {"sizeDelta": [100, 100]}}]}
])";

class RendererExtensions : public Testing::UiFixture
{
protected:
    void SetUp() override
    {
        // 100 pixels a unit: the camera sees 10.8 x 19.2 units around itself.
        _camera = &GetEngine().CreateGameObject("Camera").AddComponent<Render::Camera>();
        _camera->SetOrthographicSize(9.6f);
        Build(kMap);
        Step();
    }

    void LookAt(float x, float y) { _camera->GetTransform().SetPosition({x, y, -10.0f}); }

    bool Visible(std::string_view path)
    {
        return UI::IsVisibleFrom(dynamic_cast<Platform::RectTransform&>(Node(path).GetTransform()), *_camera);
    }

    Render::Camera* _camera = nullptr;
};
} // namespace

TEST_F(RendererExtensions, AWorldRectangleIsVisibleOnlyWithAllFourCornersOnScreen)
{
    LookAt(0.0f, 0.0f);
    EXPECT_TRUE(Visible("Island/Art"));
    // The top edge at y = 4.5 leaves the screen once the camera's top (y + 9.6) is below it.
    LookAt(0.0f, -5.2f);
    EXPECT_FALSE(Visible("Island/Art"));
    LookAt(0.0f, -5.0f);
    EXPECT_TRUE(Visible("Island/Art"));
    // Half off the right edge: the camera sees x up to 5.4 from its centre.
    LookAt(-4.5f, 0.0f);
    EXPECT_FALSE(Visible("Island"));
    const Platform::Rect inside{-1.0f, 3.5f, 2.0f, 1.0f};
    EXPECT_FALSE(UI::IsVisibleFrom(inside, *_camera, {1080, 1920}));
    EXPECT_TRUE(UI::IsVisibleFrom(inside, *_camera, {2160, 1920}));
}

TEST_F(RendererExtensions, AScreenCanvasRectangleIsJudgedWhereItsCanvasDrawsIt)
{
    LookAt(0.0f, -1000.0f);
    EXPECT_TRUE(Visible("Hud/Bar"));
}
