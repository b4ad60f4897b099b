/*
 * Steps particle emitters by hand and counts what lives, with no frame loop involved. Sparks gives
 * settings whose births and deaths can be worked out on paper; each test builds an emitter from
 * settings and a seed, calls Play, and then Update with chosen steps. The last case reads extreme
 * settings from JSON and runs an emitter on the result.
 */
#include "platform/animation/ParticleEmitter.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Platform::Animation::ParticleEmitter;
using Platform::Animation::ParticleSettings;

namespace {

ParticleSettings Sparks()
{
    ParticleSettings s;
    s.duration = 1.0;
    s.rate = 10.0f;
    s.burst = 5;
    // With one fixed lifetime the tests can tell exactly when a particle dies; the speeds keep a
    // range so that the seed has something to vary.
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 0.5f;
    s.speedMin = 1.0f;
    s.speedMax = 3.0f;
    s.sizeStart = 2.0f;
    s.sizeEnd = 0.0f;
    s.colorEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    return s;
}

TEST(ParticleEmitter, TheSameSeedGivesTheSameParticles)
{
    ParticleEmitter a(Sparks(), 7);
    ParticleEmitter b(Sparks(), 7);
    ParticleEmitter c(Sparks(), 8);
    for (ParticleEmitter* e : {&a, &b, &c})
    {
        e->Play();
        e->Update(0.1);
    }
    ASSERT_EQ(a.Particles().size(), b.Particles().size());
    for (size_t i = 0; i < a.Particles().size(); i++)
    {
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    }
    EXPECT_NE(a.Particles()[0].position, c.Particles()[0].position);
    // Playing again starts the seed again.
    const auto first = a.Particles()[0].velocity;
    a.Stop(true);
    a.Play();
    // Velocity is compared rather than position, because the first value was taken after 0.1 s of
    // movement and no time has passed since this Play.
    EXPECT_EQ(a.Particles()[0].velocity, first);
}

TEST(ParticleEmitter, EmitsItsBurstAndRateForItsDurationThenEnds)
{
    ParticleEmitter e(Sparks(), 1);
    EXPECT_FALSE(e.IsPlaying());
    e.Play();
    EXPECT_EQ(e.Particles().size(), 5u);
    e.Update(0.25); // 2.5 owed: 2 made
    EXPECT_EQ(e.Particles().size(), 7u);
    EXPECT_FLOAT_EQ(e.Particles()[0].size, 1.0f); // half its life
    // The 0.5 left owing and another 2.5 make 3; with the 2 from the step before, 5 live.
    e.Update(0.25);                               // the burst dies (0.5 s lives), 3 more made
    EXPECT_EQ(e.Particles().size(), 5u);
    for (int i = 0; i < 4; i++)
    {
        e.Update(0.25);
    }
    // 1.5 s have passed, beyond the duration of 1 s. The emitter still counts as playing until its
    // last particles have died.
    EXPECT_FALSE(e.IsEmitting());
    e.Update(0.25);
    e.Update(0.25);
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_DOUBLE_EQ(e.Duration(), 1.0);
}

TEST(ParticleEmitter, LoopsStopAndTheLimitHold)
{
    ParticleSettings s = Sparks();
    s.loop = true;
    s.lifetimeMin = s.lifetimeMax = 100.0f;
    s.maxParticles = 12;
    ParticleEmitter e(s, 1);
    e.Play();
    // The rate alone owes 100 particles in these 10 s and none dies in that time, so the limit of
    // 12 decides the count.
    for (int i = 0; i < 40; i++)
    {
        e.Update(0.25);
    }
    EXPECT_TRUE(e.IsEmitting());
    EXPECT_EQ(e.Particles().size(), 12u);
    e.Stop();
    EXPECT_TRUE(e.IsPlaying()); // live particles finish their lives
    e.Stop(true);
    EXPECT_FALSE(e.IsPlaying());
}

TEST(ParticleSettings, HostileValuesAreClamped)
{
    Testing::CapturingLogSink log;
    const nlohmann::json json = nlohmann::json::parse(R"({"rate": 1e30, "burst": 2000000000, "maxParticles": -5,
        "duration": 0, "lifetimeMin": -1, "spread": 9000, "colorStart": "pink"})");
    ParticleSettings s;
    s.Read(Platform::FieldReader(&json, "Sparks"));
    EXPECT_LE(s.rate, 10000.0f);
    EXPECT_LE(s.burst, 10000);
    EXPECT_EQ(s.maxParticles, 0);
    EXPECT_GT(s.duration, 0.0);
    EXPECT_GT(s.lifetimeMin, 0.0f);
    EXPECT_LE(s.spread, 360.0f);
    EXPECT_TRUE(log.Contains("colorStart"));
    ParticleEmitter e(s, 1);
    e.Play();
    // With the limit clamped to 0, even a step of a billion seconds must leave no particle.
    e.Update(1e9);
    EXPECT_TRUE(e.Particles().empty());
}

} // namespace
