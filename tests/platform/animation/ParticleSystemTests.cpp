#include "platform/animation/AnimationComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "support/TestEngine.h"

#include <fstream>

#include <gtest/gtest.h>

using namespace Platform;

// The renderer of a particle system's object draws the system's live particles, whichever of
// the two was added first, and nothing once the system is gone.
TEST(ParticleSystem, FeedsTheRendererOfItsObject)
{
    Testing::TempDir dir;
    std::ofstream(dir.Path() / "Bubble.svg") << R"(<svg viewBox="0 0 10 10"><rect/></svg>)";
    Testing::TestEngine t(Testing::TestEngine::Options{dir.Path()});
    auto& camera = t.Engine().CreateGameObject("Camera").AddComponent<Render::Camera>();
    camera.SetOrthographicSize(9.6f);
    camera.SetClearsBackground(false);
    GameObject& object = t.Engine().CreateGameObject("Bubbles");
    auto& system = object.AddComponent<Animation::ParticleSystem>();
    auto& renderer = object.AddComponent<Render::ParticleRenderer>();
    renderer.SetSprite("Bubble");
    Animation::ParticleSettings settings;
    settings.burst = 4;
    settings.rate = 0.0f;
    settings.lifetimeMin = 5.0f;
    settings.lifetimeMax = 5.0f;
    system.Emitter() = Animation::ParticleEmitter(settings, 7);

    Render::NullRenderDevice device;
    t.Step();
    t.Engine().GetRenderPipeline().Render(device);
    EXPECT_TRUE(device.Quads().empty()) << "not playing yet";

    system.Play();
    t.Step();
    ASSERT_EQ(system.Emitter().Particles().size(), 4u);
    t.Engine().GetRenderPipeline().Render(device);
    EXPECT_EQ(device.Quads().size(), 4u);

    t.Engine().Destroy(system);
    t.Step();
    t.Engine().GetRenderPipeline().Render(device);
    EXPECT_TRUE(device.Quads().empty());
}
