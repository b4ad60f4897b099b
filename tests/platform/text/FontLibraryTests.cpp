/*
 * These tests cover text layout: markup and a style go into a FontLibrary, which returns a
 * TextLayout of characters, lines, glyphs, sprites and bars, with glyph pixels kept in an atlas.
 * Tests of real shapes share one library on real fonts, while those with exact numbers or counters
 * build their own on a source of plain boxes. TextRun holds a text and style and asks the library
 * for a layout when needed. A layout points into the atlas, so it goes out of date when the atlas
 * starts again, and the last tests check that.
 */
#include "platform/text/FontLibrary.h"
#include "platform/text/null/NullGlyphSource.h"
#include "platform/text/sdl/SdlGlyphSource.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Platform::Text::EHorizontalAlign;
using Platform::Text::FontLibrary;
using Platform::Text::Rgba;
using Platform::Text::TextLayout;
using Platform::Text::TextStyle;

namespace {

/// One library on the real fonts for the whole suite (opening fonts is the slow part).
FontLibrary& RealFonts()
{
    // Built on the first call and kept until the program ends. Its atlas and cached layouts carry
    // over between tests, so a test that counts layouts needs a library of its own.
    static FontLibrary fonts(std::make_unique<Platform::Text::SdlGlyphSource>());
    return fonts;
}

// A wrap width of 0 means that lines are not wrapped.
TextStyle Style(float size = 40.0f, float wrap = 0.0f)
{
    TextStyle style;
    style.size = size;
    style.wrapWidth = wrap;
    return style;
}

// The distance between the left edges of two characters, which includes any kerning between them.
// Both indexes must exist, as they are not checked.
float Advance(const TextLayout& layout, int from, int to)
{
    return layout.characters[static_cast<size_t>(to)].rect.x - layout.characters[static_cast<size_t>(from)].rect.x;
}

TEST(FontLibrary, RealFontMeasuresAndKernsPairs)
{
    FontLibrary& fonts = RealFonts();
    auto single = fonts.Layout(Style(64.0f), "A");
    auto pair = fonts.Layout(Style(64.0f), "AV");
    auto plain = fonts.Layout(Style(64.0f), "AH");
    ASSERT_EQ(single->CharacterCount(), 1);
    EXPECT_GT(single->width, 30.0f);
    EXPECT_LT(single->width, 50.0f);
    // The font pulls A and V together; A and H keep their advances.
    EXPECT_LT(Advance(*pair, 0, 1), Advance(*plain, 0, 1) - 2.0f);
    EXPECT_FLOAT_EQ(Advance(*plain, 0, 1), single->width);
    EXPECT_EQ(single->LineCount(), 1);
    EXPECT_GT(single->height, 64.0f);
    ASSERT_EQ(single->glyphs.size(), 1u);
    // The glyph's ink sits inside the line and points at inked atlas texels.
    const auto& glyph = single->glyphs[0];
    EXPECT_GT(glyph.dst.y, 0.0f);
    EXPECT_LT(glyph.dst.y + glyph.dst.h, single->height);
    const auto& page = fonts.Atlas().Pages().at(static_cast<size_t>(glyph.page));
    uint32_t ink = 0;
    for (int y = 0; y < glyph.src.h; y++)
    {
        for (int x = 0; x < glyph.src.w; x++)
        {
            // The coverage is stored row by row with 1024 texels to a row. With src at x 3 and y
            // 2, the texel one to the right in the first row is at 2 * 1024 + 3 + 1 = 2052.
            ink = std::max<uint32_t>(ink, page.coverage[static_cast<size_t>(glyph.src.y + y) * 1024 + glyph.src.x + x]);
        }
    }
    // Some texel must be fully covered; a glyph pointing at an empty part of the atlas would give
    // 0.
    EXPECT_EQ(ink, 255u);
}

TEST(FontLibrary, BoldIsWiderAndMissingGlyphsComeFromTheFallback)
{
    FontLibrary& fonts = RealFonts();
    TextStyle bold = Style();
    bold.bold = true;
    EXPECT_GT(fonts.Layout(bold, "Wellington")->width, fonts.Layout(Style(), "Wellington")->width);
    // The tag and the style flag must lead to the same widths, so the tag's own letters take no
    // room.
    EXPECT_FLOAT_EQ(fonts.Layout(Style(), "<b>Wellington</b>")->width, fonts.Layout(bold, "Wellington")->width);
    // Quicksand has no arrows: DejaVu Sans draws them instead of an empty box.
    auto arrow = fonts.Layout(Style(), "\xE2\x86\x92");
    ASSERT_EQ(arrow->glyphs.size(), 1u);
    EXPECT_GT(arrow->width, 10.0f);
}

// A text, its wrap width and the index of the first character of each expected line. Indexes count
// laid-out characters, so tags are left out.
struct WrapCase
{
    const char* name;
    std::string markup;
    float wrap;
    std::vector<int> lineStarts;
};

void PrintTo(const WrapCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextWrapping : public testing::TestWithParam<WrapCase>
{ };

TEST_P(TextWrapping, BreaksLines)
{
    const WrapCase& c = GetParam();
    auto layout = RealFonts().Layout(Style(40.0f, c.wrap), c.markup);
    std::vector<int> starts;
    for (const auto& line : layout->lines)
    {
        starts.push_back(line.firstCharacter);
        if (c.wrap > 0.0f)
        {
            // A wrap of 0 is no limit, so the width is checked only for rows that set one.
            EXPECT_LE(line.width, c.wrap);
        }
    }
    EXPECT_EQ(starts, c.lineStarts);
}

// A space or break keeps its own index on the line it ends: in "Collect all the coins" the second
// line starts at 12, after the space at 11. In "A\n\nB" the breaks are 1 and 2, so the empty line
// starts at 2 and B at 3. The long word has no space to break at and is cut into 7, 10 and 3
// letters.
INSTANTIATE_TEST_SUITE_P(
    Text, TextWrapping,
    testing::ValuesIn(std::vector<WrapCase>{
        {"FitsOnOneLine", "Collect coins", 1000.0f, {0}},
        {"NoWrapWidthKeepsOneLine", "Collect all the coins of the tower", 0.0f, {0}},
        {"BreaksAtTheLastSpaceThatFits", "Collect all the coins", 200.0f, {0, 12}},
        {"HardBreaksAlwaysBreak", "One\nTwo<br>Three", 0.0f, {0, 4, 8}},
        {"AWordWiderThanTheLineIsCut", "Supercalifragilistic", 150.0f, {0, 7, 17}},
        {"TagsDoNotCountAsCharacters", "<color=#ff0000>Collect</color> all the coins", 200.0f, {0, 12}},
        {"EmptyLinesStay", "A\n\nB", 0.0f, {0, 2, 3}},
    }),
    [](const testing::TestParamInfo<WrapCase>& row) { return std::string(row.param.name); });

TEST(FontLibrary, TagsSetColourAlphaSizeOffsetAndStrike)
{
    FontLibrary& fonts = RealFonts();
    auto layout = fonts.Layout(
        Style(),
        "a<color=#ff000080>b</color><alpha=#33>c</alpha><size=2em>d</size><voffset=0.5em>e</voffset>"
        "<s color=#00FF00>fg</s><size=50%>h</size>");
    ASSERT_EQ(layout->CharacterCount(), 8);
    // The letters a to h give one glyph each, so g[n] below is the nth letter, counted from 0.
    ASSERT_EQ(layout->glyphs.size(), 8u);
    const auto& g = layout->glyphs;
    EXPECT_EQ(g[0].color, (Rgba{1, 1, 1, 1}));
    EXPECT_NEAR(g[1].color.r, 1.0f, 1e-6f);
    EXPECT_NEAR(g[1].color.g, 0.0f, 1e-6f);
    // The last two hex digits of the colour are its alpha: 80 is 128, about 0.5. For the alpha
    // tag, 33 is 51, which gives 0.2.
    EXPECT_NEAR(g[1].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(g[2].color.a, 0x33 / 255.0f, 1e-6f);
    // The closing alpha tag puts d back at full alpha.
    EXPECT_EQ(g[3].color.a, 1.0f);
    // Twice the size: about twice as tall as the plain glyph of the same letter class.
    EXPECT_GT(g[3].dst.h, g[0].dst.h * 1.5f);
    // Raised by half an em: its bottom sits higher than the line's other letters.
    EXPECT_LT(g[4].dst.y + g[4].dst.h, g[0].dst.y + g[0].dst.h - 10.0f);
    ASSERT_EQ(layout->bars.size(), 1u);
    // The struck letters f and g are characters 5 and 6, and they share one bar whose colour comes
    // from the tag and not from the text.
    EXPECT_EQ(layout->bars[0].firstCharacter, 5);
    EXPECT_EQ(layout->bars[0].lastCharacter, 6);
    EXPECT_EQ(layout->bars[0].color, (Rgba{0, 1, 0, 1}));
    // The h has an ascender and the a has none, so even at half size h may be about as tall; hence
    // a limit above 1.
    EXPECT_LT(g[7].dst.h, g[0].dst.h * 1.2f);
}

TEST(FontLibrary, InlineSpritesTakeACharacterAndTheirTint)
{
    FontLibrary& fonts = RealFonts();
    TextStyle style = Style();
    style.color = {1.0f, 0.5f, 0.0f, 1.0f};
    auto layout = fonts.Layout(style, "<sprite name=\"Time\"> 5m <sprite name=\"Coin\" tint=\"1\">");
    ASSERT_EQ(layout->sprites.size(), 2u);
    EXPECT_EQ(layout->sprites[0].spriteKey, "Time");
    // Without a tint attribute the sprite stays white and ignores the style's colour; the second
    // one asks for it with tint="1".
    EXPECT_EQ(layout->sprites[0].tint, (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(layout->sprites[1].tint, style.color);
    // Sprite, space, 5, m, space, sprite: each sprite counts as one character.
    EXPECT_EQ(layout->CharacterCount(), 6);
    // A sprite is stored as U+FFFC, the Unicode object replacement character, so that text indexes
    // stay in step with what is drawn.
    EXPECT_EQ(layout->CharacterAt(0), U'\uFFFC');
    EXPECT_EQ(layout->CharacterAt(2), U'5');
    // An index past the end answers 0 instead of reading outside the text.
    EXPECT_EQ(layout->CharacterAt(99), 0u);
    EXPECT_GT(layout->sprites[0].rect.w, 30.0f);
    EXPECT_GT(layout->sprites[1].rect.x, layout->sprites[0].rect.x + layout->sprites[0].rect.w);
}

TEST(FontLibrary, BrokenAndUnknownTagsShowAsText)
{
    FontLibrary& fonts = RealFonts();
    // Pairs of markup and the text that must be shown. In the second pair the bad opening tag is
    // shown but its closing tag still disappears. In the last pair FF and FE cannot occur in
    // UTF-8, and each becomes one U+FFFD, the three bytes EF BF BD.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<wave>x</wave>", "<wave>x</wave>"},
        {"<color=#12>x</color>", "<color=#12>x"},
        {"a < b", "a < b"},
        {"<size=-3>x", "<size=-3>x"},
        {"<sprite>", "<sprite>"},
        {"<b", "<b"},
        {"\xFF\xFEok", "\xEF\xBF\xBD\xEF\xBF\xBDok"},
    };
    for (const auto& [markup, shown] : cases)
    {
        SCOPED_TRACE(markup);
        EXPECT_EQ(fonts.Layout(Style(), markup)->PlainText(), shown);
    }
    TextStyle plain = Style();
    // With rich text off even well-formed tags are plain characters.
    plain.richText = false;
    EXPECT_EQ(fonts.Layout(plain, "<b>x</b>")->PlainText(), "<b>x</b>");
}

TEST(FontLibrary, HostileTextsAreBounded)
{
    FontLibrary& fonts = RealFonts();
    auto huge = fonts.Layout(Style(), "<size=100000>W");
    // The requested size is cut down to a maximum. The factor of 2 leaves room because a line is
    // taller than its font size.
    EXPECT_LE(huge->height, FontLibrary::kMaxSize * 2.0f);
    std::string deep;
    for (int i = 0; i < 1000; i++)
    {
        deep += "<color=#ffffff>";
    }
    // A thousand tags left open must neither fail nor add characters; the single x is what
    // remains.
    EXPECT_EQ(fonts.Layout(Style(), deep + "x")->CharacterCount(), 1);
    const std::string longText(FontLibrary::kMaxCharacters * 2, 'a');
    // Text over the limit is cut to kMaxCharacters and still laid out, not refused.
    EXPECT_EQ(fonts.Layout(Style(), longText)->CharacterCount(), static_cast<int>(FontLibrary::kMaxCharacters));
}

TEST(FontLibrary, AlignmentPlacesLinesInTheWrapWidth)
{
    FontLibrary fonts(std::make_unique<Platform::Text::NullGlyphSource>());
    // Boxes of 20 px for a 40 px size.
    for (auto [align, x] :
         {std::pair{EHorizontalAlign::Left, 0.0f},
          std::pair{EHorizontalAlign::Center, 40.0f},
          std::pair{EHorizontalAlign::Right, 80.0f}})
    {
        // Three boxes take 60 of the 140 px, leaving 80 free: none of it goes before the text on
        // the left, 40 in the centre and 80 on the right.
        TextStyle style = Style(40.0f, 140.0f);
        style.align = align;
        auto layout = fonts.Layout(style, "abc");
        EXPECT_FLOAT_EQ(layout->width, 140.0f);
        EXPECT_FLOAT_EQ(layout->characters[0].rect.x, x);
    }
    // The preferred size ignores the wrap width of 30: seven characters of 20 px make 140, and the
    // height of 50 is that of a single line.
    EXPECT_FLOAT_EQ(fonts.PreferredWidth(Style(40.0f, 30.0f), "abc def"), 140.0f);
    EXPECT_FLOAT_EQ(fonts.PreferredHeight(Style(40.0f, 30.0f), "abc def"), 50.0f);
}

TEST(TextRun, AnUnchangedRunIsNotLaidOutAgain)
{
    FontLibrary fonts(std::make_unique<Platform::Text::NullGlyphSource>());
    Platform::Text::TextRun run;
    run.SetStyle(Style());
    run.SetText("Coins: 10");
    // The address is kept because an equal address later shows that the same layout is handed out,
    // which comparing contents could not.
    const TextLayout* first = &run.Get(fonts);
    for (int i = 0; i < 100; i++)
    {
        run.SetText("Coins: 10");
        run.SetStyle(Style());
        EXPECT_EQ(&run.Get(fonts), first);
    }
    // Setting an equal text and style a hundred times must not lead to new work, so the count is
    // still that of the first Get.
    EXPECT_EQ(fonts.LayoutsMade(), 1u);
    run.SetText("Coins: 11");
    EXPECT_EQ(run.Get(fonts).CharacterCount(), 9);
    EXPECT_EQ(fonts.LayoutsMade(), 2u);
    // Back to a text laid out before: served from the library's cache.
    run.SetText("Coins: 10");
    EXPECT_EQ(&run.Get(fonts), first);
    EXPECT_EQ(fonts.LayoutsMade(), 2u);
}

TEST(GlyphAtlas, StartsAgainWhenFullAndOldLayoutsAreRelaid)
{
    FontLibrary fonts(std::make_unique<Platform::Text::NullGlyphSource>());
    Platform::Text::TextRun run;
    run.SetStyle(Style(100.0f));
    run.SetText("x");
    const uint64_t generation = run.Get(fonts).atlasGeneration;
    // Big glyphs of many sizes fill every page.
    for (int size = 101; size < 400 && fonts.Atlas().Generation() == generation; size++)
    {
        std::string text;
        for (char32_t c = U'A'; c <= U'Z'; c++)
        {
            Platform::Text::AppendUtf8(text, c);
        }
        (void)fonts.Layout(Style(static_cast<float>(size)), text);
    }
    ASSERT_GT(fonts.Atlas().Generation(), generation);
    EXPECT_LE(fonts.Atlas().Pages().size(), static_cast<size_t>(Platform::Text::GlyphAtlas::kMaxPages));
    // The run's text and style have not changed, but its old layout names places in an atlas that
    // has since been refilled. Get has to notice the new generation and lay the text out again.
    const TextLayout& again = run.Get(fonts);
    EXPECT_TRUE(fonts.IsCurrent(again));
    EXPECT_EQ(again.glyphs.size(), 1u);
}

TEST(GlyphAtlas, PagesGrowDownwardsKeepingTheirGlyphs)
{
    Platform::Text::GlyphAtlas atlas;
    // A glyph of 10 by 10 needs 100 coverage bytes. Full coverage here and 128 in the big glyphs
    // make it possible to tell later whose texels are read.
    Platform::Text::GlyphBitmap small{10, 10, 0, -10, std::vector<uint8_t>(100, 255)};
    const auto first = atlas.Add(small);
    ASSERT_TRUE(first);
    const int startHeight = atlas.Pages()[0].height;
    EXPECT_LT(startHeight, Platform::Text::GlyphAtlas::kPageSize);
    Platform::Text::GlyphBitmap big{200, 200, 0, -200, std::vector<uint8_t>(40000, 128)};
    uint64_t version = atlas.Pages()[0].version;
    while (atlas.Pages()[0].height == startHeight)
    {
        ASSERT_TRUE(atlas.Add(big));
        // Each added glyph must raise the page's version, since the content has changed even when
        // the height has not.
        ASSERT_GT(atlas.Pages()[0].version, version);
        version = atlas.Pages()[0].version;
    }
    const auto& page = atlas.Pages()[0];
    // The growth happened inside the first page; no second page was opened for it.
    EXPECT_EQ(atlas.Pages().size(), 1u);
    EXPECT_EQ(page.coverage.size(), static_cast<size_t>(page.width) * static_cast<size_t>(page.height));
    // The place returned by the first Add is used with the page as it is after growing. Row times
    // width plus column gives the index, so the check would fail if the old rows had been moved.
    const size_t at = static_cast<size_t>(first->rect.y) * static_cast<size_t>(page.width) + first->rect.x;
    // The first glyph's texels survived the page's growth, and draw white at full coverage.
    EXPECT_EQ(page.coverage[at], 255u);
    EXPECT_EQ(page.Rgba()[at], 0xFFFFFFFFu);
}

} // namespace
