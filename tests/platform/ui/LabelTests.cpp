#include "platform/render/null/NullRenderDevice.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiRenderPass.h"
#include "platform/ui/UiSystem.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

// Headless glyphs are boxes half as wide as the size and 0.8 of it tall, lines 1.25 of it high:
// at 40 px every character advances 20 px and a line is 50 px high.
constexpr const char* kScreen = R"([
  {"name": "Screen", "rect": true, "components": [{"type": "Canvas"}, {"type": "CanvasGroup"}], "children": [
    {"name": "Text", "rect": true,
     "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [200, 100]},
     "components": [{"type": "Label", "fields": {"text": "ab", "fontSize": 40, "alignment": 0, "color": "#FF0000"}}]}
  ]}
])";

class LabelDrawing : public Testing::UiFixture
{
protected:
    void SetUp() override { Build(kScreen); }

    Label& Text() { return Get<Label>("Screen/Text"); }

    const std::vector<Render::NullRenderDevice::QuadCall>& Draw()
    {
        _device.Clear(Render::Color::Black());
        GetEngine().GetUi().RenderPass().Draw(_device);
        return _device.Quads();
    }

    uint64_t LayoutsMade() { return GetEngine().GetFonts().LayoutsMade(); }

    Render::NullRenderDevice _device;
};

TEST_F(LabelDrawing, DrawsEachGlyphFromTheAtlasInTheLabelsColour)
{
    const auto& quads = Draw();
    ASSERT_EQ(quads.size(), 2u);
    for (const auto& call : quads)
    {
        EXPECT_NE(call.quad.texture, 0u);
        EXPECT_EQ(call.quad.color, (Render::Color{1.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_FLOAT_EQ(call.quad.dst.w, 20.0f);
    }
    EXPECT_FLOAT_EQ(quads[1].quad.dst.x - quads[0].quad.dst.x, 20.0f);
}

TEST_F(LabelDrawing, AnUnchangedLabelLaysNothingOutAndUploadsItsPageOnce)
{
    Draw();
    const uint64_t made = LayoutsMade();
    const int uploads = _device.TextureUploads();
    // A fade of the whole screen changes only the tint.
    Get<CanvasGroup>("Screen").SetAlpha(0.5f);
    for (int i = 0; i < 3; i++)
    {
        Draw();
    }
    EXPECT_EQ(LayoutsMade(), made);
    EXPECT_EQ(_device.TextureUploads(), uploads);
    EXPECT_FLOAT_EQ(_device.Quads()[0].quad.color.a, 0.5f);

    // New text brings new glyphs: laid out again, the page uploaded again.
    Text().SetText("xyz");
    EXPECT_EQ(Draw().size(), 3u);
    EXPECT_GT(LayoutsMade(), made);
    EXPECT_GT(_device.TextureUploads(), uploads);
}

struct AlignmentCase
{
    ETextAlignment alignment;
    // Where the first glyph's box starts: the text is 40 x 50 in a 200 x 100 rectangle.
    float x;
    float lineTop;
};

class LabelAlignment : public LabelDrawing, public ::testing::WithParamInterface<AlignmentCase>
{ };

TEST_P(LabelAlignment, PlacesTheTextInItsRectangle)
{
    Text().SetAlignment(GetParam().alignment);
    const auto& quads = Draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].quad.dst.x, GetParam().x);
    // Glyph boxes stand on the baseline, 32 px under the line's top.
    EXPECT_FLOAT_EQ(quads[0].quad.dst.Bottom(), GetParam().lineTop + 32.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelAlignment,
    ::testing::Values(
        AlignmentCase{ETextAlignment::TopLeft, 0.0f, 0.0f}, AlignmentCase{ETextAlignment::Center, 80.0f, 25.0f},
        AlignmentCase{ETextAlignment::BottomRight, 160.0f, 50.0f}, AlignmentCase{ETextAlignment::Top, 80.0f, 0.0f}));

TEST_F(LabelDrawing, AutoSizeTakesTheLargestSizeThatFits)
{
    // Seventeen characters on one line of 200 px: 23 px (each advances half the size).
    Text().SetText("abcde fghij klmno");
    Text().SetWrap(false);
    Text().SetAutoSize(true, 10.0f, 60.0f);
    Draw();
    EXPECT_FLOAT_EQ(Text().ShownFontSize(), 23.0f);
    // Wrapped in 200 x 100: two lines fit up to 36 px; at 37 the first line breaks again and
    // three lines are too tall.
    Text().SetWrap(true);
    Draw();
    EXPECT_FLOAT_EQ(Text().ShownFontSize(), 36.0f);
    // When nothing fits, the smallest size shows.
    Text().SetAutoSize(true, 30.0f, 60.0f);
    Text().SetText(std::string(40, 'x'));
    Draw();
    EXPECT_FLOAT_EQ(Text().ShownFontSize(), 30.0f);
}

TEST_F(LabelDrawing, ShowsOnlyTheVisibleCharactersAndNothingWhenTransparent)
{
    Text().SetText("abcd");
    Text().SetMaxVisibleCharacters(3);
    EXPECT_EQ(Draw().size(), 3u);
    Text().SetMaxVisibleCharacters(0);
    EXPECT_TRUE(Draw().empty());
    Text().SetMaxVisibleCharacters(-1);
    Text().SetColor({1.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Draw().empty());
}

TEST_F(LabelDrawing, RichTextOffShowsTheTags)
{
    Text().SetText("<b>a</b>");
    EXPECT_EQ(Draw().size(), 1u);
    Text().SetRichText(false);
    EXPECT_EQ(Draw().size(), 8u);
}

TEST_F(LabelDrawing, MeasuresItsPreferredSizeInReferencePixels)
{
    Vector2 size;
    Text().SetText("abcd");
    ASSERT_TRUE(Text().PreferredSize(size));
    EXPECT_FLOAT_EQ(size.x, 80.0f);
    EXPECT_FLOAT_EQ(size.y, 50.0f);
    // A wrapping label longer than its width grows down, not across.
    Text().SetText("abcd efgh ijkl");
    ASSERT_TRUE(Text().PreferredSize(size));
    EXPECT_FLOAT_EQ(size.y, 100.0f);
}

TEST_F(LabelDrawing, ReadsItsTextFieldsFromTheTemplate)
{
    Build(
        R"([{"name": "Fields", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "Text", "rect": true, "components": [{"type": "Label", "fields":
        {"text": "Hi", "richText": false, "autoSize": true, "minFontSize": 50, "maxFontSize": 20,
         "lineSpacing": 1.5, "wrap": false}}]}]}])",
        "Fields");
    const Label& label = Get<Label>("Fields/Text");
    EXPECT_EQ(label.Text(), "Hi");
    EXPECT_FALSE(label.RichText());
    EXPECT_FALSE(label.Wrap());
    EXPECT_TRUE(label.AutoSize());
    // Bounds given the wrong way round are put in order.
    EXPECT_FLOAT_EQ(label.MinFontSize(), 20.0f);
    EXPECT_FLOAT_EQ(label.MaxFontSize(), 50.0f);
    EXPECT_FLOAT_EQ(label.LineSpacing(), 1.5f);
}

} // namespace

class OffScreenDrawing : public Testing::UiFixture
{ };

// What lies wholly off the screen is not drawn at all; a text whose rectangle is off the screen
// still shows the part of it that runs onto the screen.
TEST_F(OffScreenDrawing, NothingOffTheScreenIsDrawnButATextRunningOntoItIs)
{
    Build(R"([
      {"name": "Screen", "rect": true, "components": [{"type": "Canvas"}], "children": [
        {"name": "Gone", "rect": true, "transform": {"anchoredPosition": [2000, 0], "sizeDelta": [100, 100]},
         "components": [{"type": "Image", "fields": {"color": "#FF0000"}}]},
        {"name": "Edge", "rect": true, "transform": {"anchoredPosition": [-560, 0], "sizeDelta": [100, 100]},
         "components": [{"type": "Image", "fields": {"color": "#00FF00"}}]},
        {"name": "Runs", "rect": true,
         "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [-100, 0],
                       "sizeDelta": [10, 100]},
         "components": [{"type": "Label", "fields": {"text": "abcdefghij", "fontSize": 40, "alignment": 0}}]},
        {"name": "Away", "rect": true,
         "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [-900, 0],
                       "sizeDelta": [10, 100]},
         "components": [{"type": "Label", "fields": {"text": "abcdefghij", "fontSize": 40, "alignment": 0}}]}
      ]}
    ])");
    Render::NullRenderDevice device;
    device.Clear(Render::Color::Black());
    GetEngine().GetUi().RenderPass().Draw(device);
    int flat = 0;
    int glyphs = 0;
    for (const auto& call : device.Quads())
    {
        if (call.quad.texture == 0)
        {
            flat++;
            EXPECT_EQ(call.quad.color, (Render::Color{0.0f, 1.0f, 0.0f, 1.0f}));
        }
        else
        {
            glyphs++;
            // Glyphs of the text that runs onto the screen, all of them (the device cuts them).
            EXPECT_LT(call.quad.dst.x, 100.0f);
        }
    }
    EXPECT_EQ(flat, 1);
    EXPECT_EQ(glyphs, 10);
}
