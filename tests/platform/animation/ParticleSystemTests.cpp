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

// Particles nobody looks at wait; when they are asked for, they are the particles of an emitter
// stepped through every frame its object was active, to the bit, whether somebody looked at them
// every frame or not at all.
TEST(ParticleSystem, AnUnwatchedSystemCatchesUpExactly)
{
    Testing::TestEngine t;
    Animation::ParticleSettings settings;
    settings.loop = true;
    settings.burst = 3;
    settings.rate = 12.0f;
    settings.lifetimeMin = 0.5f;
    settings.lifetimeMax = 1.5f;
    settings.gravity = {0.0f, -2.0f};
    auto& watched = t.Engine().CreateGameObject("Watched").AddComponent<Animation::ParticleSystem>();
    auto& unwatched = t.Engine().CreateGameObject("Unwatched").AddComponent<Animation::ParticleSystem>();
    Animation::ParticleEmitter reference(settings, 11);
    for (auto* system : {&watched, &unwatched})
    {
        system->Emitter() = Animation::ParticleEmitter(settings, 11);
        system->Play();
    }
    reference.Play();
    for (int frame = 0; frame < 120; frame++)
    {
        // Frames of changing lengths; both objects are switched off for a while.
        const bool off = frame >= 40 && frame < 70;
        watched.GetGameObject().SetActive(!off);
        unwatched.GetGameObject().SetActive(!off);
        t.Step(frame % 4 == 0 ? 1.0 / 30.0 : 1.0 / 60.0);
        if (!off)
        {
            reference.Update(t.Engine().GetTime().DeltaTime());
        }
        (void)watched.Emitter();
    }
    const auto& expected = reference.Particles();
    ASSERT_FALSE(expected.empty());
    for (auto* system : {&watched, &unwatched})
    {
        const auto& got = system->Emitter().Particles();
        ASSERT_EQ(got.size(), expected.size()) << system->GetGameObject().Name();
        for (size_t i = 0; i < got.size(); i++)
        {
            EXPECT_EQ(got[i].position, expected[i].position) << system->GetGameObject().Name() << " " << i;
            EXPECT_EQ(got[i].age, expected[i].age) << i;
        }
    }
}
