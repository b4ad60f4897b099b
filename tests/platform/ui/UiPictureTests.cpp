#include "platform/scene/Scenes.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRenderPass.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestHooks.h"
#include "support/PictureCheck.h"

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
