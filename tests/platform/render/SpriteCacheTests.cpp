#include "platform/render/Camera.h"
#include "platform/render/Color.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "support/TestEngine.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Render;
using Testing::CapturingLogSink;
using Testing::TempDir;
using Testing::TestEngine;

namespace {
void Write(const std::filesystem::path& file, std::string_view text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}
} // namespace

TEST(SpriteCache, ReadsSizePivotBorderAndScaleFromTheFilesRootElement)
{
    TempDir dir;
    Write(
        dir.Path() / "ui" / "Panel.svg",
        R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 240 120" data-ppu="200" data-pivot="0.5 0" data-border="10 20 30 400"><rect/></svg>)");
    Write(dir.Path() / "Sized.svg", R"(<svg width="64px" height="32"><rect/></svg>)");
    Write(dir.Path() / "Broken.svg", R"(<svg viewBox="0 0 -5 10"></svg>)");
    SpriteCache cache(dir.Path(), nullptr);
    const Sprite* panel = cache.Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size, (Vector2{240.0f, 120.0f}));
    EXPECT_EQ(panel->pivot, (Vector2{0.5f, 0.0f}));
    EXPECT_EQ(panel->WorldSize(), (Vector2{1.2f, 0.6f}));
    // A border longer than the sprite is cut to its side.
    EXPECT_EQ(panel->border, (SpriteBorder{10.0f, 20.0f, 30.0f, 120.0f}));
    ASSERT_NE(cache.Find("Sized"), nullptr);
    EXPECT_EQ(cache.Find("Sized")->size, (Vector2{64.0f, 32.0f}));

    CapturingLogSink log;
    EXPECT_EQ(cache.Find("Broken"), nullptr);
    EXPECT_EQ(cache.Find("Nowhere"), nullptr);
    EXPECT_EQ(cache.Find("Nowhere"), nullptr);
    EXPECT_EQ(log.Count("Nowhere"), 1u);
    EXPECT_TRUE(log.Contains("Broken"));
}

TEST(SpriteCache, RasterisesOncePerSizeStepAndKeepsTheTexture)
{
    TempDir dir;
    Write(dir.Path() / "Fish.svg", R"(<svg viewBox="0 0 100 50"><rect/></svg>)");
    SpriteCache cache(dir.Path(), nullptr);
    NullRenderDevice device;
    const SpriteTexture one = cache.Texture(device, "Fish", 1.0f);
    EXPECT_EQ(one.size, (SizeI{100, 50}));
    // A scale animation between steps draws from the same texture.
    EXPECT_EQ(cache.Texture(device, "Fish", 0.9f).id, one.id);
    const SpriteTexture bigger = cache.Texture(device, "Fish", 1.1f);
    EXPECT_NE(bigger.id, one.id);
    EXPECT_GE(bigger.size.w, 110);
    EXPECT_LE(bigger.size.w, 119);
    EXPECT_EQ(cache.Texture(device, "Fish", 1.05f).id, bigger.id);
    EXPECT_NE(cache.Texture(device, "Fish", 1.0f, true).id, one.id);
    EXPECT_EQ(cache.TexturesMade(), 3);
    // Huge scales stay within the texture limit.
    EXPECT_LE(cache.Texture(device, "Fish", 1000.0f).size.w, SpriteCache::kMaxTextureSide);
    EXPECT_FALSE(cache.Texture(device, "Missing", 1.0f));
}

// Keys are remembered by where their text lies; a string that holds another key in the same
// place finds that key's sprite, never the one found there before.
TEST(SpriteCache, AKeyWrittenOverInTheSameStringFindsItsOwnSprite)
{
    TempDir dir;
    Write(dir.Path() / "Wide.svg", R"(<svg viewBox="0 0 100 50"><rect/></svg>)");
    Write(dir.Path() / "Tall.svg", R"(<svg viewBox="0 0 20 80"><rect/></svg>)");
    Write(dir.Path() / "Tale.svg", R"(<svg viewBox="0 0 30 30"><rect/></svg>)");
    SpriteCache cache(dir.Path(), nullptr);
    NullRenderDevice device;
    std::string key = "Wide";
    const char* place = key.data();
    ASSERT_NE(cache.Find(key), nullptr);
    for (const auto& [written, size] :
         {std::pair{"Tall", SizeI{20, 80}}, std::pair{"Tale", SizeI{30, 30}}, std::pair{"Wide", SizeI{100, 50}}})
    {
        key = written;
        ASSERT_EQ(key.data(), place);
        EXPECT_EQ(cache.Texture(device, key, 1.0f).size, size) << written;
        EXPECT_EQ(cache.Texture(device, std::string(written), 1.0f).size, size) << written;
    }
    key = "Gone";
    EXPECT_FALSE(cache.Texture(device, key, 1.0f));
}

TEST(SpriteCache, FreesATextureThatNoDrawAskedForOverASweepsFrames)
{
    TempDir dir;
    Write(dir.Path() / "Fish.svg", R"(<svg viewBox="0 0 200 100"><rect/></svg>)");
    Write(dir.Path() / "Backdrop.svg", R"(<svg viewBox="0 0 400 400"><rect/></svg>)");
    Write(dir.Path() / "Spark.svg", R"(<svg viewBox="0 0 4 4" data-ppu="100"><rect/></svg>)");
    TestEngine t(TestEngine::Options{dir.Path()});
    auto& camera = t.Engine().CreateGameObject("Camera").AddComponent<Camera>();
    camera.SetOrthographicSize(9.6f);
    auto& fish = t.Engine().CreateGameObject("Fish").AddComponent<SpriteRenderer>();
    fish.SetSprite("Fish");
    auto& backdrop = t.Engine().CreateGameObject("Backdrop").AddComponent<SpriteRenderer>();
    backdrop.SetSprite("Backdrop");
    auto& spark = t.Engine().CreateGameObject("Spark").AddComponent<SpriteRenderer>();
    spark.SetSprite("Spark");
    NullRenderDevice device;
    RenderPipeline& pipeline = t.Engine().GetRenderPipeline();
    const auto frames = [&](int count) {
        for (int i = 0; i < count; i++)
        {
            pipeline.Render(device);
        }
    };
    frames(1);
    ASSERT_EQ(device.LiveTextures(), 3u);
    ASSERT_EQ(SpriteCache::KeepFrames({400, 400}), SpriteCache::kSweepLargeFrames);

    // Hidden, the large backdrop keeps its texture for a sweep's frames and loses it soon after.
    frames(SpriteCache::kSweepLargeFrames - 2);
    backdrop.GetGameObject().SetActive(false);
    spark.GetGameObject().SetActive(false);
    frames(SpriteCache::kSweepLargeFrames - 1);
    EXPECT_EQ(device.LiveTextures(), 3u);
    frames(SpriteCache::kSweepEvery);
    EXPECT_EQ(device.LiveTextures(), 2u);
    // A small picture, a sparkle that comes and goes, is kept the longer time.
    frames(SpriteCache::kSweepFrames - SpriteCache::kSweepLargeFrames - SpriteCache::kSweepEvery - 2);
    EXPECT_EQ(device.LiveTextures(), 2u);
    frames(2 * SpriteCache::kSweepEvery);
    EXPECT_EQ(device.LiveTextures(), 1u);
    // The fish, drawn all along, kept its texture: nothing was rasterised again.
    EXPECT_EQ(pipeline.Sprites().TexturesMade(), 3);

    // Shown again, the backdrop is rasterised anew.
    backdrop.GetGameObject().SetActive(true);
    frames(1);
    EXPECT_EQ(device.LiveTextures(), 2u);
    EXPECT_EQ(pipeline.Sprites().TexturesMade(), 4);
    // Hidden at once, it goes as soon: the loading scene's pictures leave a few seconds into the
    // tower, however the frames fall.
    backdrop.GetGameObject().SetActive(false);
    frames(SpriteCache::kSweepLargeFrames + SpriteCache::kSweepEvery);
    EXPECT_EQ(device.LiveTextures(), 1u);
}

TEST(Color, ParsesSixAndEightDigitHexAndRefusesTheRest)
{
    EXPECT_EQ(Color::ParseHex("#FF8000"), Color::FromBytes(255, 128, 0, 255));
    EXPECT_EQ(Color::ParseHex("ff800080"), Color::FromBytes(255, 128, 0, 128));
    for (const char* bad : {"", "#", "#FFF", "#FF80001", "#GG8000", "#FF8000FF00"})
    {
        EXPECT_FALSE(Color::ParseHex(bad).has_value()) << bad;
    }
    EXPECT_EQ(Color::FromBytes(0x12, 0x34, 0x56, 0x78).ToRgba8888(), 0x12345678u);
}

TEST(SpriteRenderer, DrawsAtItsPivotInWindowPixelsMirroredWhenFlipped)
{
    TempDir dir;
    Write(dir.Path() / "Fish.svg", R"(<svg viewBox="0 0 200 100" data-pivot="0 0"><rect/></svg>)");
    TestEngine t(TestEngine::Options{dir.Path()});
    auto& camera = t.Engine().CreateGameObject("Camera").AddComponent<Camera>();
    camera.SetOrthographicSize(9.6f);
    camera.SetBackgroundColor(Color::FromBytes(10, 20, 30));
    auto& fish = t.Engine().CreateGameObject("Fish").AddComponent<SpriteRenderer>();
    fish.SetSprite("Fish");
    fish.SetFlipX(true);
    fish.SetColor(Color::FromBytes(255, 0, 0));
    fish.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    NullRenderDevice device;
    t.Engine().GetRenderPipeline().Render(device);
    // A camera over the whole output paints its background as the frame's clear: one fill.
    EXPECT_EQ(device.LastClearColor(), Color::FromBytes(10, 20, 30));
    ASSERT_EQ(device.Quads().size(), 1u);
    const Quad& quad = device.Quads()[0].quad;
    // Pivot at the bottom-left corner: the sprite spans (1, 2) to (3, 3) in world units.
    EXPECT_NEAR(quad.dst.x, 640.0f, 0.01f);
    EXPECT_NEAR(quad.dst.y, 960.0f - 300.0f, 0.01f);
    EXPECT_NEAR(quad.dst.w, 200.0f, 0.01f);
    EXPECT_NEAR(quad.dst.h, 100.0f, 0.01f);
    EXPECT_TRUE(quad.flipX);
    EXPECT_FALSE(quad.flipY);
    EXPECT_EQ(quad.color, Color::FromBytes(255, 0, 0));

    // Out of the camera's view it is culled.
    fish.GetTransform().SetLocalPosition({50.0f, 0.0f, 0.0f});
    t.Engine().GetRenderPipeline().Render(device);
    EXPECT_TRUE(device.Quads().empty());
    EXPECT_EQ(t.Engine().GetRenderPipeline().LastFrame().renderersCulled, 1);

    // A camera over part of the output fills its own part over the frame's clear.
    camera.SetViewport({0.0f, 0.0f, 0.5f, 1.0f});
    t.Engine().GetRenderPipeline().Render(device);
    ASSERT_EQ(device.Quads().size(), 1u);
    EXPECT_EQ(device.Quads()[0].quad.color, Color::FromBytes(10, 20, 30));
    EXPECT_FLOAT_EQ(device.Quads()[0].quad.dst.w, 540.0f);
}

TEST(SpriteRenderer, AStretchedSpriteIsRasterisedAtItsDrawnSizeAndASlicedOneAtItsOwn)
{
    TempDir dir;
    Write(dir.Path() / "Facade.svg", R"(<svg viewBox="0 0 400 200"><rect/></svg>)");
    Write(dir.Path() / "Panel.svg", R"(<svg viewBox="0 0 400 200" data-border="20 20 20 20"><rect/></svg>)");
    TestEngine t(TestEngine::Options{dir.Path()});
    auto& camera = t.Engine().CreateGameObject("Camera").AddComponent<Camera>();
    camera.SetOrthographicSize(9.6f);

    struct Case
    {
        const char* sprite;
        int minWidth;
        int maxWidth;
    };

    // Drawn 1.5 x 0.5 units (150 x 50 pixels): stretched whole, the texture follows the drawn
    // size (rounded up a step); sliced, the corners keep the sprite's own texel size.
    for (const Case& c : {Case{"Facade", 150, 179}, Case{"Panel", 400, 400}})
    {
        SCOPED_TRACE(c.sprite);
        auto& renderer = t.Engine().CreateGameObject(c.sprite).AddComponent<SpriteRenderer>();
        renderer.SetSprite(c.sprite);
        renderer.SetDrawMode(ESpriteDrawMode::Sliced);
        renderer.SetSize({1.5f, 0.5f});
        NullRenderDevice device;
        t.Engine().GetRenderPipeline().Render(device);
        ASSERT_FALSE(device.Quads().empty());
        const SizeI size = device.TextureSize(device.Quads()[0].quad.texture);
        EXPECT_GE(size.w, c.minWidth);
        EXPECT_LE(size.w, c.maxWidth);
        EXPECT_NEAR(size.w, size.h * 2, 1);
        renderer.GetGameObject().SetActive(false);
    }
}

TEST(SpriteRenderer, LooksItsSpriteUpAgainWhenItsKeyOrTheSpritesChange)
{
    TempDir dir;
    Write(dir.Path() / "Fish.svg", R"(<svg viewBox="0 0 200 100"><rect/></svg>)");
    Write(dir.Path() / "Whale.svg", R"(<svg viewBox="0 0 400 300"><rect/></svg>)");
    TempDir other;
    Write(other.Path() / "Fish.svg", R"(<svg viewBox="0 0 50 20"><rect/></svg>)");
    TestEngine t(TestEngine::Options{dir.Path()});
    auto& fish = t.Engine().CreateGameObject("Fish").AddComponent<SpriteRenderer>();
    fish.SetSprite("Fish");
    EXPECT_EQ(fish.Size(), (Vector2{2.0f, 1.0f}));
    fish.SetSprite("Whale");
    EXPECT_EQ(fish.Size(), (Vector2{4.0f, 3.0f}));
    fish.SetSprite("Fish");
    EXPECT_EQ(fish.Size(), (Vector2{2.0f, 1.0f}));
    {
        // A pipeline made inside the engine's holds the current sprites while it lives, and no
        // longer after.
        RenderPipeline second(other.Path(), nullptr);
        EXPECT_EQ(fish.Size(), (Vector2{0.5f, 0.2f}));
    }
    EXPECT_EQ(fish.Size(), (Vector2{2.0f, 1.0f}));
}
