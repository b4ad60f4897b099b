#include "platform/scene/Scenes.h"
#include "platform/ui/ComposedTextures.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRenderPass.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestHooks.h"
#include "support/PictureCheck.h"
#include "support/TestEngine.h"

#include <array>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Platform;

namespace {
const std::filesystem::path kTestData = std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "ui";
const std::filesystem::path kStored = kTestData / "pictures";

void Build(Engine& engine, const std::string& layoutName)
{
    auto* layout = engine.GetResources().Load<SceneLayout>(layoutName);
    ASSERT_NE(layout, nullptr);
    engine.GetScenes().Instantiate(*layout, engine.GetScenes().Persistent());
}
} // namespace

// The loading screen as a player sees it at the reference size: the seaside tower, the panel
// and the bar a third of the way.
TEST(UiPicture, LoadingScreen)
{
    Testing::PictureEngine p(TIDEMOOR_ASSETS_DIR);
    Build(p.Engine(), "LoadingSceneLayout");
    auto* bar = UI::UiTestHooks::Find("Loading/Panel/Bar");
    ASSERT_NE(bar, nullptr);
    // No switcher runs here: the bar shows the value it is given.
    bar->GetComponent<UI::Slider>()->SetValue(0.33f);
    EXPECT_TRUE(Testing::MatchesStoredPicture(p.Draw(), kStored, "LoadingScreen"));
}

// Every widget of the kit on one screen: the currency bar in a row layout, a panel with the
// four buttons (one switched off), a slider, a filled image, a masked list in a scroll view, a
// faded canvas group and a touch area.
TEST(UiPicture, EveryWidget)
{
    Testing::PictureEngine p(TIDEMOOR_ASSETS_DIR);
    std::ifstream in(kTestData / "testdata" / "SampleScreen.json");
    std::stringstream text;
    text << in.rdbuf();
    p.Engine().GetResources().AddSource("SampleScreen", text.str());
    Build(p.Engine(), "SampleScreen");
    const Render::PixelBuffer pixels = p.Draw();
    EXPECT_TRUE(Testing::MatchesStoredPicture(pixels, kStored, "EveryWidget"));
}

// On a device where every quad costs (a window's), panels and labels that stay as they are
// become one composed quad each: the screen looks as it did while they were drawn quad by quad,
// but for pixels on the slices' edges, which the software renderer rounds its own way (its
// quads leave a seam down the slider's fill that the composed fill does not have).
TEST(UiPicture, ComposedPanelsAndLabelsLookAsTheirQuadsDid)
{
    Testing::PictureEngine p(TIDEMOOR_ASSETS_DIR, true);
    std::ifstream in(kTestData / "testdata" / "SampleScreen.json");
    std::stringstream text;
    text << in.rdbuf();
    p.Engine().GetResources().AddSource("SampleScreen", text.str());
    Build(p.Engine(), "SampleScreen");
    UI::ComposedTextures& composed = p.Engine().GetUi().RenderPass().Composed();
    const Render::PixelBuffer quads = p.Draw();
    EXPECT_EQ(composed.TextureCount(), 0u);
    Render::PixelBuffer now;
    for (int frame = 0; frame < UI::ComposedTextures::kSteadyFrames + 20; frame++)
    {
        now = p.Draw();
    }
    EXPECT_GE(composed.TextureCount(), 10u);
    ASSERT_EQ(now.pixels.size(), quads.pixels.size());
    int differing = 0;
    int most = 0;
    for (size_t i = 0; i < now.pixels.size(); i++)
    {
        int difference = 0;
        for (int shift = 0; shift < 32; shift += 8)
        {
            difference = std::max(
                difference,
                std::abs(
                    static_cast<int>((now.pixels[i] >> shift) & 0xFFu)
                    - static_cast<int>((quads.pixels[i] >> shift) & 0xFFu)));
        }
        most = std::max(most, difference);
        differing += difference > 2 ? 1 : 0;
    }
    // Off by a pixel at an edge is as far as it goes: a slice or glyph read from a wrong place
    // would change whole areas.
    EXPECT_LT(differing, 1000) << "of " << now.pixels.size() << " pixels, most off by " << most;
}

// Rich text with the real fonts: colours, strikes (plain and coloured), sizes, alpha, vertical
// offsets, inline sprites (plain and tinted), hard breaks and wrapping, on a plain card.
TEST(UiPicture, RichText)
{
    Testing::PictureEngine p(TIDEMOOR_ASSETS_DIR);
    const std::string markup =
        "Plain, <color=#D9432B>red</color>, <color=#2E9E4F80>half green</color><br>"
        "<s>struck</s> and <s color=#D9432B>struck in red</s><br>"
        "<size=0.6em>small</size> <size=1.5em>large</size> <size=60px>sixty</size><br>"
        "<alpha=#60>faint</alpha> <voffset=0.4em>raised</voffset> <voffset=-0.3em>lowered</voffset><br>"
        "Coins <sprite name=\"CoinsIcon\"> pearls <sprite name=\"PearlsIcon\" tint=1> tinted<br>"
        "<b>Bold</b> then a long line that wraps onto the next line at the card's edge";
    nlohmann::json screen = nlohmann::json::parse(R"({"type": "SceneLayout", "fields": {"objects": [
      {"name": "Rich", "rect": true, "components": [{"type": "Canvas"}], "children": [
        {"name": "Card", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-80, -80]},
         "components": [{"type": "Image", "fields": {"color": "#FBF6EA"}}],
         "children": [
          {"name": "Text", "rect": true,
           "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-80, -80]},
           "components": [{"type": "Label", "fields": {"fontSize": 56, "alignment": 0, "color": "#1E3D5C"}}]}
        ]}
      ]}]}})");
    screen["fields"]["objects"][0]["children"][0]["children"][0]["components"][0]["fields"]["text"] = markup;
    p.Engine().GetResources().AddSource("RichScreen", screen.dump());
    Build(p.Engine(), "RichScreen");
    EXPECT_TRUE(Testing::MatchesStoredPicture(p.Draw(), kStored, "RichText"));
}

namespace {

struct OffsetCase
{
    const char* name;
    Vector2 offset;
    bool vertical;                    // the samples run up the image instead of across it
    std::array<uint32_t, 4> expected; // at 1/8, 3/8, 5/8 and 7/8 of the way (left to right, bottom to top)
};

void PrintTo(const OffsetCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageTextureOffset : public testing::TestWithParam<OffsetCase>
{ };

constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kBlue = 0x0000FFFFu;

} // namespace

// A picture red on its left (lower) half and blue on its right (upper) half, moved inside its
// image: the part that leaves one edge comes back at the other.
TEST_P(ImageTextureOffset, MovesThePictureAndWrapsItAround)
{
    const OffsetCase& c = GetParam();
    Testing::TempDir dir;
    std::ofstream(dir.Path() / "Halves.svg")
        << (c.vertical ? R"(<svg viewBox="0 0 100 100"><rect width="100" height="50" fill="#0000FF"/>)"
                         R"(<rect y="50" width="100" height="50" fill="#FF0000"/></svg>)"
                       : R"(<svg viewBox="0 0 100 100"><rect width="50" height="100" fill="#FF0000"/>)"
                         R"(<rect x="50" width="50" height="100" fill="#0000FF"/></svg>)");
    Testing::PictureEngine p(dir.Path());
    // The offset comes from the template, as an authored scrolling picture has it.
    nlohmann::json screen = nlohmann::json::parse(R"({"type": "SceneLayout", "fields": {"objects": [
      {"name": "Screen", "rect": true, "components": [{"type": "Canvas"}], "children": [
        {"name": "Water", "rect": true, "transform": {"sizeDelta": [400, 400]},
         "components": [{"type": "Image", "fields": {"sprite": "Halves"}}]}]}]}})");
    screen["fields"]["objects"][0]["children"][0]["components"][0]["fields"]["textureOffset"] = {
        c.offset.x, c.offset.y};
    p.Engine().GetResources().AddSource("OffsetScreen", screen.dump());
    Build(p.Engine(), "OffsetScreen");
    auto* water = UI::UiTestHooks::Find("Screen/Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetComponent<UI::Image>()->TextureOffset().x, c.offset.x);
    const Render::PixelBuffer pixels = p.Draw();
    ASSERT_EQ(pixels.width, 1080);
    for (int k = 0; k < 4; k++)
    {
        // The image spans 340..740 across and 760..1160 down the 1080 x 1920 output.
        const int along = 50 + 100 * k;
        const int x = c.vertical ? 540 : 340 + along;
        const int y = c.vertical ? 1160 - along : 960;
        EXPECT_EQ(pixels.pixels[static_cast<size_t>(y * pixels.width + x)], c.expected[static_cast<size_t>(k)])
            << "sample " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    UiPicture, ImageTextureOffset,
    testing::Values(
        OffsetCase{"None", {0.0f, 0.0f}, false, {kRed, kRed, kBlue, kBlue}},
        OffsetCase{"AQuarterAcross", {0.25f, 0.0f}, false, {kRed, kBlue, kBlue, kRed}},
        OffsetCase{"BackwardsWraps", {-0.25f, 0.0f}, false, {kBlue, kRed, kRed, kBlue}},
        OffsetCase{"WholeTurnsChangeNothing", {3.0f, 0.0f}, false, {kRed, kRed, kBlue, kBlue}},
        OffsetCase{"AQuarterUp", {0.0f, 0.25f}, true, {kRed, kBlue, kBlue, kRed}}),
    [](const testing::TestParamInfo<OffsetCase>& p) { return std::string(p.param.name); });
