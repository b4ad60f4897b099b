/*
 * Checks the software render device by drawing one scripted frame on two devices, one with packing
 * off and one with it on, and comparing the pixels read back. Pattern fills the textures,
 * DrawFrame makes, changes and draws them, and ExpectLooksUnpacked compares the two pictures.
 * DrawFrame calls a hook between its steps, through which a test can crowd the pages and then
 * empty them before anything is drawn. Further tests count runs and pages, and try the texture id
 * table and the rectangle packer by themselves, mainly on what happens when freed space or a freed
 * slot is used again.
 */
#include "platform/render/AtlasPacker.h"
#include "platform/render/sdl/SdlRenderDevice.h"

#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Render;

namespace {

/// Texels that differ from texel to texel, so that a texture read one texel off shows.
std::vector<uint32_t> Pattern(int w, int h, uint32_t seed)
{
    std::vector<uint32_t> texels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; y++)
    {
        for (int x = 0; x < w; x++)
        {
            // Red follows the column, green the row and blue both, and the seed shifts all three,
            // so a read from a wrong column, row or texture changes the colour. With seed 1, the
            // texel at x = 1, y = 0 gets red 48, green 29, blue 18 and alpha 0xFF, which packs to
            // 0x301D12FF.
            const auto r = static_cast<uint32_t>((x * 37 + static_cast<int>(seed) * 11) & 0xFF);
            const auto g = static_cast<uint32_t>((y * 53 + static_cast<int>(seed) * 29) & 0xFF);
            const auto b = static_cast<uint32_t>(((x ^ y) * 17 + static_cast<int>(seed)) & 0xFF);
            // Every fifth diagonal is half transparent, so blending with what lies beneath is
            // compared as well as plain copying.
            const uint32_t a = (x + y) % 5 == 0 ? 0x80u : 0xFFu;
            texels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                (r << 24) | (g << 16) | (b << 8) | a;
        }
    }
    return texels;
}

// An empty src, the default, stands for the whole texture; otherwise src is in texels of the
// texture itself, never of the page it may lie on.
Quad Textured(TextureId texture, RectF dst, RectF src = {})
{
    Quad quad;
    quad.texture = texture;
    quad.dst = dst;
    quad.src = src;
    return quad;
}

/// One frame of everything the game draws with: textures of many sizes side by side, parts of
/// textures (one reaching past its texture's edge), tints, turns, mirrors, additive light, flat
/// rectangles, triangles with and without a texture; a texture updated, one destroyed and its
/// place taken by a new one before the frame is drawn. `between` runs after each texture is made
/// and once more (with -1) before the frame is drawn.
PixelBuffer DrawFrame(
    SdlRenderDevice& device, const std::function<void(int)>& between = [](int) {})
{
    const std::vector<uint32_t> big = Pattern(40, 30, 1);
    const TextureId a = device.CreateTexture(40, 30, big.data());
    between(0);
    // The vector from Pattern is a temporary that lives until the end of this statement, so its
    // pointer is good for this call and no longer.
    const TextureId b = device.CreateTexture(7, 5, Pattern(7, 5, 2).data());
    between(1);
    const TextureId dot = device.CreateTexture(1, 1, Pattern(1, 1, 3).data());
    between(2);
    const TextureId gone = device.CreateTexture(16, 16, Pattern(16, 16, 4).data());
    // Eight texels wider than a page, so it cannot lie on one and has to be drawn correctly beside
    // packed textures.
    const TextureId wide = device.CreateTexture(SdlRenderDevice::kPageWidth + 8, 2, nullptr);
    const int pageWide = SdlRenderDevice::kPageWidth;
    // Exactly as wide as a page, the widest that can still fit, which leaves no column free at
    // either side of it.
    const TextureId edgeToEdge = device.CreateTexture(pageWide, 3, Pattern(pageWide, 3, 7).data());
    between(3);
    const TextureId blank = device.CreateTexture(9, 9, nullptr);
    device.UpdateTexture(b, Pattern(7, 5, 5).data());
    device.DestroyTexture(gone);
    const TextureId late = device.CreateTexture(12, 14, Pattern(12, 14, 6).data());
    between(4);
    // The hook's last call comes after all textures are made and before the first draw, so if it
    // makes the device move texels, the whole picture is drawn from their new places.
    between(-1);
    EXPECT_EQ(device.TextureSize(a), (SizeI{40, 30}));
    EXPECT_EQ(device.TextureSize(wide), (SizeI{SdlRenderDevice::kPageWidth + 8, 2}));
    // The old id must report an empty size even though a newer texture has been made since.
    EXPECT_EQ(device.TextureSize(gone), (SizeI{}));

    device.Clear(Color::FromBytes(30, 60, 90));
    device.DrawQuad(Textured(a, {4, 4, 40, 30}));
    device.DrawQuad(Textured(a, {50, 4, 120, 90}));
    device.DrawQuad(Textured(a, {4, 100, 60, 60}, {10, 5, 12, 12}));
    // The part starts at (30, 20) and is 30 x 30, so it would end at (60, 50) in a texture of 40 x
    // 30. On a shared page the texels past the edge may belong to a neighbour, and none of those
    // may show.
    device.DrawQuad(Textured(a, {70, 100, 60, 40}, {30, 20, 30, 30}));
    device.DrawQuad(Textured(b, {140, 100, 35, 25}));
    device.DrawQuad(Textured(dot, {180, 100, 20, 20}));
    device.DrawQuad(Textured(late, {205, 100, 24, 28}));
    device.DrawQuad(Textured(blank, {205, 130, 18, 18}));
    device.DrawQuad(Textured(wide, {0, 250, 256, 4}));
    device.DrawQuad(Textured(edgeToEdge, {0, 242, 256, 6}));
    // Stretches the last five columns, so a wrong right edge on a texture of full page width
    // becomes visible.
    device.DrawQuad(Textured(edgeToEdge, {236, 60, 20, 30}, {pageWide - 5.0f, 0, 5, 3}));
    Quad tinted = Textured(a, {180, 4, 40, 30});
    tinted.color = {1.0f, 0.5f, 0.25f, 0.75f};
    device.DrawQuad(tinted);
    Quad mirrored = Textured(late, {180, 40, 36, 42});
    mirrored.flipX = true;
    mirrored.flipY = true;
    device.DrawQuad(mirrored);
    Quad glow = Textured(b, {20, 170, 70, 50});
    glow.blend = EBlendMode::Additive;
    device.DrawQuad(glow);
    Quad flat;
    flat.dst = {100, 160, 50, 30};
    flat.color = {0.9f, 0.2f, 0.4f, 0.6f};
    device.DrawQuad(flat);
    flat.dst = {100, 200, 30, 40};
    flat.color = {0.2f, 0.8f, 0.3f, 1.0f};
    device.DrawQuad(flat);

    const std::vector<Vertex> triangles = {
        {{160, 160}, Color::White(), {0.0f, 0.0f}},
        {{240, 170}, Color::White(), {1.0f, 0.0f}},
        {{230, 240}, {1.0f, 1.0f, 0.5f, 0.9f}, {1.0f, 1.0f}},
        {{165, 235}, Color::White(), {0.0f, 1.0f}},
    };
    // Two triangles sharing the corners 0 and 2 make up the four-sided shape. The texture
    // coordinates run from 0 to 1 over the texture, so a packing device has to map them to the
    // texture's part of its page.
    device.DrawGeometry(a, triangles, std::vector<int>{0, 1, 2, 0, 2, 3}, EBlendMode::Alpha);
    const std::vector<Vertex> shade = {
        {{10, 230}, {0.0f, 0.0f, 0.0f, 0.5f}, {}},
        {{90, 230}, {1.0f, 1.0f, 1.0f, 0.5f}, {}},
        {{50, 248}, {1.0f, 0.0f, 0.0f, 1.0f}, {}},
    };
    // Texture 0 means no texture, and with an empty index list the vertices are taken in order,
    // three to a triangle.
    device.DrawGeometry(0, shade, {}, EBlendMode::Alpha);
    return device.ReadPixels();
}

// Gives the largest difference in any one of the four channels, not their sum. For 0x10203040 and
// 0x10223041 the channels differ by 0, 2, 0 and 1, so the result is 2. The casts to int come
// before the subtraction because an unsigned difference would wrap.
int ChannelDifference(uint32_t p, uint32_t q)
{
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        most =
            std::max(most, std::abs(static_cast<int>((p >> shift) & 0xFFu) - static_cast<int>((q >> shift) & 0xFFu)));
    }
    return most;
}

/// Expects a packed frame to look as the same frame drawn with a texture of its own per texture.
void ExpectLooksUnpacked(const PixelBuffer& actual, const PixelBuffer& expected)
{
    // A failed ASSERT leaves only this helper, which is enough to keep the loop below from
    // indexing past the shorter picture.
    ASSERT_EQ(actual.pixels.size(), expected.pixels.size());
    // Flat triangles are drawn from tinted white texels, which the software renderer rounds up
    // to two steps apart from its own untextured triangles; everything else is the same to the
    // bit, and anything read from a wrong place is far off.
    const RectI flatTriangles{10, 230, 81, 19};
    // Two figures are kept because they have different limits: the worst difference anywhere may
    // reach 2, while outside the flat triangle's box no pixel may differ at all.
    int most = 0;
    int differingElsewhere = 0;
    for (size_t i = 0; i < expected.pixels.size(); i++)
    {
        const int difference = ChannelDifference(actual.pixels[i], expected.pixels[i]);
        most = std::max(most, difference);
        // Turns the index back into a position, which holds only for pictures 256 pixels wide, so
        // each caller has to make its devices that size. Index 58890 is 230 * 256 + 10, the pixel
        // (10, 230), the first one inside the box.
        const RectI pixel{static_cast<int>(i % 256), static_cast<int>(i / 256), 1, 1};
        differingElsewhere += difference > 0 && flatTriangles.Intersect(pixel).IsEmpty() ? 1 : 0;
    }
    EXPECT_LE(most, 2);
    EXPECT_EQ(differingElsewhere, 0);
}

} // namespace

TEST(SdlRenderDevice, APackedFrameLooksAsIfEveryTextureWereItsOwn)
{
    auto own = SdlRenderDevice::CreateSoftware(256, 256, false);
    auto packed = SdlRenderDevice::CreateSoftware(256, 256, true);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(packed, nullptr);
    // The two calls may run in either order, which does no harm as each draws on a device of its
    // own.
    ExpectLooksUnpacked(DrawFrame(*packed), DrawFrame(*own));
    EXPECT_EQ(packed->PageCount(), 1u);
}

TEST(SdlRenderDevice, AFrameGatheredIntoRunsLooksAsIfEveryQuadWereCopied)
{
    auto own = SdlRenderDevice::CreateSoftware(256, 256, false);
    auto gathered = SdlRenderDevice::CreateSoftware(256, 256, true, true);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(gathered, nullptr);
    ASSERT_TRUE(gathered->Gathers());
    EXPECT_FALSE(own->Gathers());
    ExpectLooksUnpacked(DrawFrame(*gathered), DrawFrame(*own));

    // Texels changed, freed and taken again within a frame show only in what is drawn after.
    const auto midFrame = [](SdlRenderDevice& device) {
        const TextureId a = device.CreateTexture(8, 8, Pattern(8, 8, 1).data());
        TextureId b = device.CreateTexture(8, 8, Pattern(8, 8, 2).data());
        device.Clear(Color::FromBytes(10, 20, 30));
        device.DrawQuad(Textured(a, {0, 0, 64, 64}));
        device.DrawQuad(Textured(b, {64, 0, 64, 64}));
        // The first quad is already asked for with the old texels. A device that gathers quads
        // must still show pattern 1 there and pattern 3 only in the quads that follow.
        device.UpdateTexture(a, Pattern(8, 8, 3).data());
        device.DestroyTexture(b);
        // The new texture has the size of the one just destroyed and may land in the same place,
        // while the quad drawn from the old one must keep its picture.
        b = device.CreateTexture(8, 8, Pattern(8, 8, 4).data());
        device.DrawQuad(Textured(a, {0, 64, 64, 64}));
        device.DrawQuad(Textured(b, {64, 64, 64, 64}));
        // The clip cuts inside a texel: the quad shows each texel 16 pixels wide from x = 128, and
        // the clip starts 12 pixels into the first.
        device.PushClipRect({140, 0, 40, 40});
        device.DrawQuad(Textured(a, {128, 0, 128, 128}));
        device.PopClipRect();
        return device.ReadPixels();
    };
    ExpectLooksUnpacked(midFrame(*gathered), midFrame(*own));
}

// A clip to the whole output cuts nothing, so the quads on both sides of it stay one run; a clip
// that cuts still cuts, and a clear in the middle of one keeps it.
TEST(SdlRenderDevice, AClipOfTheWholeOutputKeepsOneRunAndAClipThatCutsStillCuts)
{
    auto device = SdlRenderDevice::CreateSoftware(64, 64, true, true);
    ASSERT_NE(device, nullptr);
    const std::vector<uint32_t> white(16, 0xFFFFFFFFu);
    const TextureId texture = device->CreateTexture(4, 4, white.data());
    device->Clear(Color::FromBytes(0, 0, 0));
    device->Present();
    // The counter runs on over the device's life, so the test compares it before and after the
    // frame instead of reading it alone.
    const uint64_t before = device->RunsDrawn();
    device->Clear(Color::FromBytes(0, 0, 0));
    device->DrawQuad(Textured(texture, {0, 0, 8, 8}));
    device->PushClipRect({0, 0, 64, 64});
    device->DrawQuad(Textured(texture, {8, 0, 8, 8}));
    device->PopClipRect();
    device->DrawQuad(Textured(texture, {16, 0, 8, 8}));
    device->Present();
    EXPECT_EQ(device->RunsDrawn() - before, 1u);

    // Alpha is the lowest byte, so shifting it out leaves a value that is zero only for black.
    const auto lit = [](const PixelBuffer& picture, int x, int y) {
        return (picture.pixels[static_cast<size_t>(y * picture.width + x)] >> 8) != 0;
    };
    device->Clear(Color::FromBytes(0, 0, 0));
    device->PushClipRect({0, 0, 64, 64});
    device->PushClipRect({0, 0, 32, 64});
    device->DrawQuad(Textured(texture, {0, 0, 64, 16}));
    // Falls between two quads under the same clip. It has to wipe the first, which makes (10, 8)
    // dark, and leave the clip in force for the second, which makes (10, 40) lit and (50, 40)
    // dark.
    device->Clear(Color::FromBytes(0, 0, 0));
    device->DrawQuad(Textured(texture, {0, 32, 64, 16}));
    device->PopClipRect();
    // With the inner clip popped, the outer one of the whole output is back, so this quad reaches
    // x = 50.
    device->DrawQuad(Textured(texture, {0, 48, 64, 16}));
    device->PopClipRect();
    const PixelBuffer picture = device->ReadPixels();
    EXPECT_TRUE(lit(picture, 10, 40));
    EXPECT_FALSE(lit(picture, 50, 40));
    EXPECT_TRUE(lit(picture, 50, 56));
    EXPECT_FALSE(lit(picture, 10, 8));
}

TEST(SdlRenderDevice, PackedTexturesMoveOntoFewerPagesOnceOthersAreGone)
{
    auto own = SdlRenderDevice::CreateSoftware(256, 256, false);
    auto packed = SdlRenderDevice::CreateSoftware(256, 256, true);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(packed, nullptr);
    // Large textures between the frame's spread its textures over several pages; once they are
    // gone, the next frames move what is left onto one.
    std::vector<TextureId> fillers;
    int64_t fullest = 0;
    const auto between = [&](int step) {
        if (step >= 0)
        {
            for (int i = 0; i < 4; i++)
            {
                // Only the packing device gets fillers, four after each of the five steps, 20 in
                // all. They never get drawn, so the pictures stay comparable.
                fillers.push_back(packed->CreateTexture(600, 300 + step, Pattern(600, 300 + step, 9).data()));
            }
            fullest = std::max(fullest, packed->PageTexels());
            return;
        }
        EXPECT_GE(packed->PageCount(), 2u);
        for (TextureId filler : fillers)
        {
            packed->DestroyTexture(filler);
        }
        // Destroying textures leaves the pages as they are; the space is given back only over the
        // frames presented next.
        EXPECT_EQ(packed->PageTexels(), fullest);
        for (int frame = 0; frame < 120; frame++)
        {
            packed->Present();
        }
        EXPECT_EQ(packed->PageCount(), 1u);
        EXPECT_EQ(packed->PageTexels(), int64_t{SdlRenderDevice::kPageWidth} * SdlRenderDevice::kPageHeight);
    };
    // The ids DrawFrame holds were given out before the move and must still find their texels
    // after it.
    ExpectLooksUnpacked(DrawFrame(*packed, between), DrawFrame(*own));
    // Nothing more to gain.
    EXPECT_FALSE(packed->Compact());
}

TEST(SdlRenderDevice, SmallTexturesShareAPageAndLargeOnesKeepTheirOwn)
{
    auto packed = SdlRenderDevice::CreateSoftware(64, 64, true);
    auto own = SdlRenderDevice::CreateSoftware(64, 64, false);
    ASSERT_NE(packed, nullptr);
    ASSERT_NE(own, nullptr);
    const TextureId a = packed->CreateTexture(100, 80, nullptr);
    const TextureId b = packed->CreateTexture(3, 3, nullptr);
    const TextureId large = packed->CreateTexture(1200, 700, nullptr);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    ASSERT_NE(large, 0u);
    // The same native texture behind two ids shows that both lie on one page.
    EXPECT_EQ(packed->NativeTexture(a), packed->NativeTexture(b));
    EXPECT_NE(packed->NativeTexture(large), packed->NativeTexture(a));
    EXPECT_NE(packed->NativeTexture(large), nullptr);
    // Pages fill up and the next one opens.
    std::vector<TextureId> quarters;
    for (int i = 0; i < 5; i++)
    {
        // Each is just under half a page both ways, so at most two fit side by side and two above
        // one another. The fifth therefore needs a second page.
        quarters.push_back(
            packed->CreateTexture(SdlRenderDevice::kPageWidth / 2 - 4, SdlRenderDevice::kPageHeight / 2 - 4, nullptr));
    }
    EXPECT_EQ(packed->PageCount(), 2u);
    EXPECT_NE(packed->NativeTexture(quarters.front()), packed->NativeTexture(quarters.back()));

    const TextureId c = own->CreateTexture(3, 3, nullptr);
    const TextureId d = own->CreateTexture(3, 3, nullptr);
    EXPECT_NE(own->NativeTexture(c), own->NativeTexture(d));
    EXPECT_EQ(own->PageCount(), 0u);
    // A size with a zero side gives id 0, the value that stands for no texture.
    EXPECT_EQ(packed->CreateTexture(0, 4, nullptr), 0u);
}

TEST(TextureSlots, AFreedTexturesIdFindsNothingOnceItsSlotIsUsedAgain)
{
    TextureSlots<int> slots;
    EXPECT_EQ(slots.Find(0), nullptr);
    EXPECT_EQ(slots.Find(12345), nullptr);
    const TextureId a = slots.Add(1);
    const TextureId b = slots.Add(2);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    slots.Remove(a);
    // Removing the same id twice must not free its slot twice, or the next two additions would
    // share one slot and 3 would be overwritten by 4.
    slots.Remove(a);
    const TextureId c = slots.Add(3);
    const TextureId d = slots.Add(4);
    // A takes the freed slot under a new id; the old one finds nothing.
    EXPECT_EQ(slots.Find(a), nullptr);
    ASSERT_NE(slots.Find(c), nullptr);
    EXPECT_EQ(*slots.Find(c), 3);
    EXPECT_EQ(*slots.Find(b), 2);
    EXPECT_EQ(*slots.Find(d), 4);
    std::vector<int> live;
    slots.ForEach([&](TextureId id, int value) {
        EXPECT_EQ(*slots.Find(id), value);
        live.push_back(value);
    });
    // The walk goes by slot and not by age: 3 sits in the first slot, which 1 had left.
    EXPECT_EQ(live, (std::vector<int>{3, 2, 4}));
}

TEST(SdlRenderDevice, ADestroyedTextureDrawsNothingThoughANewOneTookItsPlace)
{
    auto device = SdlRenderDevice::CreateSoftware(8, 8, true, true);
    ASSERT_NE(device, nullptr);
    const std::vector<uint32_t> red(16, 0xFF0000FFu);
    const TextureId old = device->CreateTexture(4, 4, red.data());
    device->DestroyTexture(old);
    // Both textures are red, so a draw through the old id that reached the new texels would show.
    const TextureId fresh = device->CreateTexture(4, 4, red.data());
    EXPECT_NE(fresh, old);
    EXPECT_EQ(device->TextureSize(old), SizeI{});
    EXPECT_EQ(device->TextureSize(fresh), (SizeI{4, 4}));
    device->Clear(Color::Black());
    Quad quad;
    quad.texture = old;
    quad.dst = {0.0f, 0.0f, 8.0f, 8.0f};
    device->DrawQuad(quad);
    device->Present();
    const PixelBuffer pixels = device->ReadPixels();
    ASSERT_FALSE(pixels.pixels.empty());
    // Looks at the pixel (4, 4) without its alpha; it must still be the black of the clear.
    EXPECT_EQ(pixels.pixels[4 * 8 + 4] & 0xFFFFFF00u, 0u);
}

TEST(AtlasPacker, PlacesWithoutOverlapFromTheTopAndFindsFreedSpaceAgain)
{
    AtlasPacker packer(64, 64);
    std::vector<RectI> tiles;
    for (int i = 0; i < 16; i++)
    {
        // Sixteen tiles of 16 x 16 fill the 64 x 64 area exactly, four to a row, so even a single
        // texel is refused afterwards.
        const std::optional<RectI> tile = packer.Allocate(16, 16);
        ASSERT_TRUE(tile) << "tile " << i;
        tiles.push_back(*tile);
    }
    // A row is filled before the next one starts.
    EXPECT_EQ(tiles[3], (RectI{48, 0, 16, 16}));
    EXPECT_EQ(tiles[4], (RectI{0, 16, 16, 16}));
    for (size_t i = 0; i < tiles.size(); i++)
    {
        for (size_t j = i + 1; j < tiles.size(); j++)
        {
            EXPECT_TRUE(tiles[i].Intersect(tiles[j]).IsEmpty()) << i << " and " << j;
        }
    }
    EXPECT_FALSE(packer.Allocate(1, 1));

    packer.Free(tiles[9]);
    // Neither a second free of the same tile nor a rectangle that was never handed out may change
    // anything, so the count falls only from 16 to 15.
    packer.Free(tiles[9]);
    packer.Free({1, 1, 5, 5});
    EXPECT_EQ(packer.Count(), 15u);
    EXPECT_FALSE(packer.Allocate(17, 16));
    // Tile 9 lay at (16, 32). The 10 x 12 piece takes its corner and the 6 x 16 piece the strip
    // from x = 26, which leaves 10 x 4 below the first, too low for a height of 5.
    EXPECT_EQ(packer.Allocate(10, 12), (RectI{tiles[9].x, tiles[9].y, 10, 12}));
    EXPECT_EQ(packer.Allocate(6, 16), (RectI{tiles[9].x + 10, tiles[9].y, 6, 16}));
    EXPECT_FALSE(packer.Allocate(6, 5));
}

TEST(AtlasPacker, RefusesWhatCannotFit)
{
    AtlasPacker packer(32, 16);
    EXPECT_FALSE(packer.Allocate(0, 4));
    EXPECT_FALSE(packer.Allocate(4, -1));
    EXPECT_FALSE(packer.Allocate(33, 1));
    EXPECT_FALSE(packer.Allocate(1, 17));
    EXPECT_EQ(packer.Allocate(32, 16), (RectI{0, 0, 32, 16}));
    // The count of one shows that the refused requests left nothing behind.
    EXPECT_EQ(packer.Count(), 1u);
}
