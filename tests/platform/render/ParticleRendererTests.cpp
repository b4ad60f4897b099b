/*
 * Checks the quads a particle renderer sends to the device for a list of live particles. The
 * sprite is written to a temporary asset folder, the particles come from a callback set with
 * SetSource, and one camera fixes the scale, so the expected pixels can be worked out by hand.
 * Rendering twice shows that the source is asked again for each drawing.
 */
#include "platform/render/Camera.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "support/TestEngine.h"

#include <fstream>

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Render;

TEST(ParticleRenderer, DrawsEachLiveParticleInItsObjectsSpaceInTheSpritesShape)
{
    Testing::TempDir dir;
    std::ofstream(dir.Path() / "Bubble.svg") << R"(<svg viewBox="0 0 100 50"><rect/></svg>)";
    Testing::TestEngine t(Testing::TestEngine::Options{dir.Path()});
    auto& camera = t.Engine().CreateGameObject("Camera").AddComponent<Camera>();
    // 9.6 is half the visible height, so 19.2 units fill 1920 px and one unit is 100 px. The
    // view's centre lands on (540, 960).
    camera.SetOrthographicSize(9.6f);
    // Leaves the particles as the sole source of quads to count.
    camera.SetClearsBackground(false);
    auto& renderer = t.Engine().CreateGameObject("Bubbles").AddComponent<ParticleRenderer>();
    renderer.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    renderer.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    renderer.SetSprite("Bubble");
    renderer.SetAdditive(true);
    std::vector<ParticleSprite> live = {
        {{0.0f, 0.0f}, 1.0f, Color::White(), 0.0f},
        {{0.5f, 1.0f}, 0.5f, Color::White().WithAlpha(0.5f), 0.0f},
        {{0.0f, 0.0f}, 1.0f, Color::Clear(), 0.0f}, // faded out: not drawn
    };
    // The lambda holds live by reference, so changing the list later changes what the next drawing
    // gets.
    renderer.SetSource([&](std::vector<ParticleSprite>& out) { out = live; });

    NullRenderDevice device;
    t.Engine().GetRenderPipeline().Render(device);
    ASSERT_EQ(device.Quads().size(), 2u);
    const Quad& first = device.Quads()[0].quad;
    // Size 1 doubled by the object's scale: 2 units = 200 px wide, half as high as the sprite.
    EXPECT_NEAR(first.dst.w, 200.0f, 0.01f);
    EXPECT_NEAR(first.dst.h, 100.0f, 0.01f);
    EXPECT_NEAR(first.dst.x + first.dst.w * 0.5f, 540.0f + 100.0f, 0.01f);
    EXPECT_EQ(first.blend, EBlendMode::Additive);
    const Quad& second = device.Quads()[1].quad;
    // The particle's (0.5, 1) doubles to (1, 2) and the object adds 1 to x, giving (2, 2): 200 px
    // right of the centre and 200 px above it, as screen y runs down.
    EXPECT_NEAR(second.dst.x + second.dst.w * 0.5f, 540.0f + 200.0f, 0.01f);
    EXPECT_NEAR(second.dst.y + second.dst.h * 0.5f, 960.0f - 200.0f, 0.01f);
    EXPECT_FLOAT_EQ(second.color.a, 0.5f);

    // With no particle left the device's list is empty too, not still holding the quads of the
    // previous drawing.
    live.clear();
    t.Engine().GetRenderPipeline().Render(device);
    EXPECT_TRUE(device.Quads().empty());
}
