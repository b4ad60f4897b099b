/*
 * Draws whole scenes to pixels and compares them with stored PNG files, to catch changes in how
 * sprites, masks and lines look. One test composes a masked scene, another lays out the full
 * sprite set in a grid and also checks that no sprite comes out blank. The last one tests the
 * comparison itself on tiny hand-made pictures. Setting TIDEMOOR_UPDATE_PICTURES to 1 selects
 * rewriting of the stored data, and the tests that depend on it read that variable themselves.
 */
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/sdl/PictureFile.h"
#include "support/PictureCheck.h"
#include "support/TestEngine.h"

#include <cmath>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Render;

namespace {
const std::filesystem::path kStored = std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "render" / "pictures";

// The key serves as both object name and sprite name. The returned reference lets a caller chain
// or add mask, flip and flash settings.
SpriteRenderer& AddSprite(Engine& engine, const char* key, Vector3 at, int order, float scale = 1.0f)
{
    auto& sprite = engine.CreateGameObject(key).AddComponent<SpriteRenderer>();
    sprite.SetSprite(key);
    sprite.SetSortingOrder(order);
    sprite.GetTransform().SetLocalPosition(at);
    sprite.GetTransform().SetLocalScale({scale, scale, 1.0f});
    return sprite;
}
} // namespace

// A tank whose mask lets fishes show only inside its glass: one fish half out of the tank is cut
// at the glass, a turned and mirrored one is cut at a corner, one that asks for a mask above the
// mask's range does not show; above the tank a fish without a mask, below it a flashing one and
// a line whose width and colour run from end to end.
TEST(Picture, MaskedSprite)
{
    Testing::PictureEngine p(TIDEMOOR_ASSETS_DIR);
    Engine& engine = p.Engine();
    auto& camera = engine.CreateGameObject("Camera").AddComponent<Camera>();
    // Half the visible height: at 1920 px high this makes one unit 100 px.
    camera.SetOrthographicSize(9.6f);
    camera.SetBackgroundColor(Color::ParseHex("#9DDCF5").value());

    AddSprite(engine, "SampleTank", {0.0f, 0.0f, 0.0f}, 0, 2.0f);
    auto& mask = engine.CreateGameObject("TankMask").AddComponent<SpriteMask>();
    mask.SetSprite("SampleTank");
    // Same sprite, place and scale as the drawn tank, so the mask's edge falls exactly on the
    // visible glass.
    mask.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    // The range limits the mask to sorting orders up to 1. The fishes at order 1 are cut by it,
    // while the one at order 2 finds no mask and so stays hidden.
    mask.SetCustomRangeActive(true);
    mask.SetFrontRange(0, 1);
    mask.SetBackRange(0, 0);

    AddSprite(engine, "SampleFish", {3.6f, 1.0f, 0.0f}, 1, 1.5f)
        .SetMaskInteraction(EMaskInteraction::VisibleInsideMask);
    auto& turned = AddSprite(engine, "SampleFish", {-3.5f, -2.6f, 0.0f}, 1, 1.5f);
    turned.SetMaskInteraction(EMaskInteraction::VisibleInsideMask);
    turned.GetTransform().SetLocalRotation(30.0f);
    turned.SetFlipX(true);
    // Asks to be inside a mask at order 2, above the front range of 1.
    AddSprite(engine, "SampleFish", {-3.6f, 4.0f, 0.0f}, 2, 1.5f)
        .SetMaskInteraction(EMaskInteraction::VisibleInsideMask);
    AddSprite(engine, "SampleFish", {0.0f, 5.0f, 0.0f}, 2, 1.5f);
    auto& flashing = AddSprite(engine, "SampleFish", {0.0f, -5.0f, 0.0f}, 2, 1.5f);
    flashing.SetMaterialFloat(SpriteRenderer::kFlashAmount, 0.6f);

    auto& line = engine.CreateGameObject("Line").AddComponent<LineRenderer>();
    line.SetPoints({{-4.0f, -7.5f}, {0.0f, -8.5f}, {4.0f, -7.5f}});
    line.SetWidth(0.1f, 0.3f);
    line.SetColors(Color::ParseHex("#0B3C5D").value(), Color::ParseHex("#FF6F91").value());

    EXPECT_TRUE(Testing::MatchesStoredPicture(p.Draw(), kStored, "MaskedSprite"));
}

// Every sprite under assets/, each fitted into a cell, so a reviewer sees the whole set. The
// stored picture is compared only while the set of sprites is the one it was made with (a new
// sprite must not fail everyone's tests); every sprite must always draw some pixels.
TEST(Picture, ContactSheetOfAllSprites)
{
    Testing::PictureEngine p(TIDEMOOR_ASSETS_DIR);
    RenderPipeline& pipeline = p.Engine().GetRenderPipeline();
    // This list fixes the cell of each sprite and is also what gets compared with the stored key
    // file, so its order matters for both.
    const std::vector<std::string> keys = pipeline.Sprites().Keys();
    ASSERT_FALSE(keys.empty());
    const float width = 1080.0f;
    const float height = 1920.0f;
    int columns = 1;
    // Finds the fewest columns of square cells whose rows fit the height. With 10 sprites, one
    // column needs 10 x 1080 px and two need 5 x 540 = 2700, both too high; three need 4 x 360 =
    // 1440, so the loop stops at 3.
    while (std::ceil(static_cast<float>(keys.size()) / static_cast<float>(columns))
               * (width / static_cast<float>(columns))
           > height)
    {
        columns++;
    }
    const float cell = width / static_cast<float>(columns);
    const float pad = cell * 0.08f;
    // Filled while the pass draws and read afterwards: entry i is where keys[i] was put.
    std::vector<RectF> placed;
    // The subscription must stay alive until Draw has run, since the pass is removed with it.
    Subscription pass = pipeline.AddPass(0, [&](IRenderDevice& device) {
        // Starts afresh on each run of the pass, so drawing more than once cannot leave more
        // entries than keys.
        placed.clear();
        for (size_t i = 0; i < keys.size(); i++)
        {
            const Sprite* sprite = pipeline.Sprites().Find(keys[i]);
            const float x = static_cast<float>(i % static_cast<size_t>(columns)) * cell;
            const float y = static_cast<float>(i / static_cast<size_t>(columns)) * cell;
            Quad frame;
            frame.dst = {x + 2.0f, y + 2.0f, cell - 4.0f, cell - 4.0f};
            // Neighbouring cells alternate between two light colours, which makes their borders
            // visible.
            frame.color = (i % 2 == 0) ? Color::ParseHex("#FFF8EC").value() : Color::ParseHex("#F2E6D0").value();
            device.DrawQuad(frame);
            if (sprite == nullptr)
            {
                placed.push_back({});
                continue;
            }
            // The smaller ratio keeps the sprite's proportions and fits both sides. For a cell of
            // 360 the pad is 28.8, leaving 302.4 px: a 4 x 2 sprite gets 75.6 px per unit and is
            // drawn 302.4 x 151.2.
            const float fit = std::min((cell - 2.0f * pad) / sprite->size.x, (cell - 2.0f * pad) / sprite->size.y);
            // The texture is requested at the scale it is drawn at, so it need not be stretched.
            const SpriteTexture texture = pipeline.Sprites().Texture(device, keys[i], fit);
            Quad quad;
            quad.texture = texture.id;
            quad.dst = {
                x + (cell - sprite->size.x * fit) * 0.5f,
                y + (cell - sprite->size.y * fit) * 0.5f,
                sprite->size.x * fit,
                sprite->size.y * fit};
            device.DrawQuad(quad);
            placed.push_back(quad.dst);
        }
    });
    const PixelBuffer pixels = p.Draw();
    ASSERT_EQ(placed.size(), keys.size());

    std::ostringstream blank;
    for (size_t i = 0; i < keys.size(); i++)
    {
        // Some pixel of the sprite's place differs from its cell's plain background.
        const RectF& r = placed[i];
        // Sampled half a pad above the sprite, at its middle column. The sprite starts at least
        // one pad inside its cell, so this point shows the cell's own colour.
        const uint32_t background =
            pixels.pixels[static_cast<size_t>(r.y - pad * 0.5f) * 1080u + static_cast<size_t>(r.x + r.w * 0.5f)];
        bool drawn = false;
        // Testing every second pixel in both directions is enough to find a drawn area, and the
        // search ends at the first difference.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.Bottom()) && !drawn; y += 2)
        {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.Right()) && !drawn; x += 2)
            {
                drawn = pixels.pixels[static_cast<size_t>(y) * 1080u + static_cast<size_t>(x)] != background;
            }
        }
        if (!drawn)
        {
            blank << keys[i] << " ";
        }
    }
    // Blank sprites are collected first, so one failure names them all. This check comes before
    // the skip below and so holds for a changed sprite set as well.
    EXPECT_EQ(blank.str(), "") << "these sprites drew nothing";

    std::string keyList;
    for (const auto& key : keys)
    {
        keyList += key + "\n";
    }
    std::ifstream storedKeys(kStored / "ContactSheet.keys.txt");
    // If the file cannot be opened this is an empty string, which differs from the non-empty key
    // list and leads to the skip.
    const std::string storedList((std::istreambuf_iterator<char>(storedKeys)), std::istreambuf_iterator<char>());
    const char* update = std::getenv("TIDEMOOR_UPDATE_PICTURES");
    if (update != nullptr && std::string(update) == "1")
    {
        std::filesystem::create_directories(kStored);
        std::ofstream(kStored / "ContactSheet.keys.txt") << keyList;
    }
    else if (storedList != keyList)
    {
        std::filesystem::create_directories(Testing::PictureOutputDir());
        // The new sheet is saved before skipping so that it can still be looked at.
        PictureFile::SavePng(Testing::PictureOutputDir() / "ContactSheet.actual.png", pixels);
        GTEST_SKIP() << "the sprites changed since the stored contact sheet; run the tests with "
                        "TIDEMOOR_UPDATE_PICTURES=1 to store the new one";
    }
    EXPECT_TRUE(Testing::MatchesStoredPicture(pixels, kStored, "ContactSheet"));
}

TEST(PictureCheck, PassesWithinTheToleranceAndWritesTheNewAndDiffPicturesWhenNot)
{
    // The comparisons below expect failures against a stored file, which makes no sense while
    // stored files are being replaced.
    if (const char* update = std::getenv("TIDEMOOR_UPDATE_PICTURES"); update != nullptr && std::string(update) == "1")
    {
        GTEST_SKIP() << "pictures are being rewritten";
    }
    Testing::TempDir dir;
    PixelBuffer stored{10, 10, std::vector<uint32_t>(100, 0x204060FFu)};
    ASSERT_TRUE(PictureFile::SavePng(dir.Path() / "Small.png", stored));

    PixelBuffer drawn = stored;
    drawn.pixels[0] = 0x244464FFu; // within a channel step of 8
    EXPECT_TRUE(Testing::MatchesStoredPicture(drawn, dir.Path(), "Small", {8, 0.0}));

    // One pixel of 100 is now far off, a share of 0.01: too much for an allowed share of 0.0,
    // accepted with 0.02.
    drawn.pixels[1] = 0xFF0000FFu;
    const std::filesystem::path diff = Testing::PictureOutputDir() / "Small.diff.png";
    // Removes a diff left by an earlier run, so the one loaded below must come from the failing
    // comparison.
    std::filesystem::remove(diff);
    EXPECT_FALSE(Testing::MatchesStoredPicture(drawn, dir.Path(), "Small", {8, 0.0}));
    EXPECT_TRUE(Testing::MatchesStoredPicture(drawn, dir.Path(), "Small", {8, 0.02}));
    const auto written = PictureFile::LoadPng(diff);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->pixels[1], 0xFF0000FFu);
    // Pixel 0 differs by 4 per channel, within the step of 8, so the diff does not paint it red.
    EXPECT_NE(written->pixels[0], 0xFF0000FFu);

    // A different size and an absent stored picture both count as a mismatch.
    EXPECT_FALSE(Testing::MatchesStoredPicture(PixelBuffer{5, 5, std::vector<uint32_t>(25, 0u)}, dir.Path(), "Small"));
    EXPECT_FALSE(Testing::MatchesStoredPicture(drawn, dir.Path(), "Absent"));
}
