/*
 * Runs a rewarded advert through the SDK with a real panel as its presenter and closes it early
 * through the UI. The SDK's load and show calls lead to the panel, and the click on its button
 * comes back as the SDK's hidden event.
 */
#include "platform/app/AdPanelPresenter.h"
#include "platform/services/AdMediationSdk.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTestHooks.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

TEST(AdPanelPresenter, ShowsTheCountdownAndItsCloseButtonEndsARewardedAdvertWithoutReward)
{
    Testing::CapturingLogSink log;
    Testing::TestEngine engine(Testing::TestEngine::Options{TIDEMOOR_ASSETS_DIR});
    Platform::ServicesSwitches switches;
    Platform::AdMediationSdk sdk(switches);
    Platform::AdPanelPresenter panel(engine.Engine(), sdk);
    sdk.SetPresenter(&panel);
    int rewards = 0;
    int hidden = 0;
    auto r = sdk.OnReceivedReward().Subscribe([&rewards](const std::string&) { rewards++; });
    auto h = sdk.OnHidden().Subscribe([&hidden](Platform::EAdFormat, const std::string&) { hidden++; });

    sdk.Load(Platform::EAdFormat::Rewarded, "unit");
    // Goes just past the load delay, so the advert is ready when Show is called.
    engine.Advance(switches.adLoadDelay + 0.1);
    sdk.Show(Platform::EAdFormat::Rewarded, "unit", "shop");
    engine.Advance(1.0);
    ASSERT_TRUE(panel.IsShowing());
    const auto time = Platform::UI::UiTestHooks::Read("AdPanel/Panel/Time");
    ASSERT_TRUE(time);
    // Finding the text at position 0 makes this a prefix test; the seconds after it may vary.
    EXPECT_EQ(time->text.rfind("Reward in ", 0), 0u) << time->text;

    EXPECT_EQ(Platform::UI::UiTestHooks::Click("AdPanel/Panel/Close"), Platform::UI::EClickResult::Clicked);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(rewards, 0);
    // The hidden event comes with the click itself, but the panel's objects are looked for only
    // after another frame.
    engine.Step();
    EXPECT_FALSE(panel.IsShowing());
    EXPECT_EQ(Platform::UI::UiTestHooks::Find("AdPanel"), nullptr);
    // The panel is declared after the SDK and so destroyed before it; without this the SDK would
    // be left holding a pointer to a dead presenter.
    sdk.SetPresenter(nullptr);
}

} // namespace
