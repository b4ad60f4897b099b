#include "platform/scene/Scenes.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRenderPass.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestHooks.h"
#include "support/PictureCheck.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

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
