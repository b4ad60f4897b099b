/*
 * Drives the cache of composed textures frame by frame against a null device and checks when a
 * group of quads becomes one texture. DrawFrame advances the cache, then looks up each key; an
 * answer of 0 means there is no texture for that group. The tests count callback runs and live
 * textures to pin down the steady wait, the limit per frame, the release of undrawn groups and the
 * handling of failed composition.
 */
#include "platform/render/null/NullRenderDevice.h"
#include "platform/ui/ComposedTextures.h"

#include <gtest/gtest.h>

using namespace Platform;
using UI::ComposedTextures;

namespace {

/// Draws the groups `keys` in one frame, counting how often each was composed.
std::vector<uint32_t> DrawFrame(
    ComposedTextures& composed, Render::IRenderDevice& device, const std::vector<uint64_t>& keys, int& composes,
    bool composable = true)
{
    // Must come once before the frame's lookups, since steadiness and disuse are counted in
    // frames, not in calls to Find.
    composed.NextFrame();
    std::vector<uint32_t> textures;
    for (uint64_t key : keys)
    {
        // A 4 x 2 group hands the callback 8 texels to fill.
        textures.push_back(composed.Find(device, key, 4, 2, [&](std::vector<uint32_t>& texels) {
            composes++;
            EXPECT_EQ(texels.size(), 8u);
            return composable;
        }));
    }
    return textures;
}

} // namespace

TEST(ComposedTextures, AGroupIsComposedOnceItIsSteadyAndFreedOnceNoFrameDrawsIt)
{
    Render::NullRenderDevice device;
    ComposedTextures composed;
    int composes = 0;
    // Starts at 1 to stop one frame short: the draw after the loop is number kSteadyFrames, the
    // first to give a texture.
    for (int frame = 1; frame < ComposedTextures::kSteadyFrames; frame++)
    {
        EXPECT_EQ(DrawFrame(composed, device, {7}, composes)[0], 0u) << "frame " << frame;
    }
    const uint32_t texture = DrawFrame(composed, device, {7}, composes)[0];
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(device.TextureSize(texture), (Render::SizeI{4, 2}));
    // Drawn twice in a frame and in later frames, it is the same texture.
    for (int frame = 0; frame < 10; frame++)
    {
        EXPECT_EQ(DrawFrame(composed, device, {7, 7}, composes), (std::vector<uint32_t>{texture, texture}));
    }
    EXPECT_EQ(composes, 1);
    EXPECT_EQ(device.LiveTextures(), 1u);

    for (int frame = 0; frame < ComposedTextures::kKeepFrames + 30; frame++)
    {
        // With no keys only NextFrame runs, so the release cannot depend on a later Find.
        DrawFrame(composed, device, {}, composes);
    }
    EXPECT_EQ(device.LiveTextures(), 0u);
    EXPECT_EQ(composed.TextureCount(), 0u);
}

TEST(ComposedTextures, AGapStartsTheCountAgainAndAFrameComposesOnlyAFew)
{
    Render::NullRenderDevice device;
    ComposedTextures composed;
    int composes = 0;
    // A label that changes every other frame is never composed.
    for (int frame = 0; frame < 3 * ComposedTextures::kSteadyFrames; frame++)
    {
        // Each key is drawn in half the frames, 1.5 times kSteadyFrames in all, so a count that
        // survived gaps would compose it.
        DrawFrame(composed, device, {frame % 2 == 0 ? 1u : 2u}, composes);
    }
    EXPECT_EQ(composes, 0);
    // Ten steady groups at once are composed a few a frame.
    std::vector<uint64_t> keys{10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    for (int frame = 0; frame < ComposedTextures::kSteadyFrames; frame++)
    {
        DrawFrame(composed, device, keys, composes);
    }
    // All ten fall due in the loop's last frame, which stops at the limit.
    EXPECT_EQ(composes, ComposedTextures::kPerFrame);
    for (int frame = 0; frame < 10; frame++)
    {
        DrawFrame(composed, device, keys, composes);
    }
    EXPECT_EQ(composes, 10);
    EXPECT_EQ(composed.TextureCount(), 10u);
}

TEST(ComposedTextures, AGroupThatCannotBeComposedIsDrawnQuadByQuadWithoutTryingAgain)
{
    Render::NullRenderDevice device;
    ComposedTextures composed;
    int composes = 0;
    for (int frame = 0; frame < 3 * ComposedTextures::kSteadyFrames; frame++)
    {
        EXPECT_EQ(DrawFrame(composed, device, {5}, composes, false)[0], 0u);
    }
    // The failure is remembered: later frames answer 0 without running the callback.
    EXPECT_EQ(composes, 1);
    EXPECT_EQ(device.LiveTextures(), 0u);
    // Nothing has a size of nothing.
    EXPECT_EQ(composed.Find(device, 6, 0, 3, [](std::vector<uint32_t>&) { return true; }), 0u);
}
