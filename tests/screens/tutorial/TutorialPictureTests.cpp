#include "app/GameHost.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestHooks.h"
#include "support/HeadlessGame.h"
#include "support/PictureCheck.h"
#include "support/ScreenFixture.h"
#include "support/TestEngine.h"

#include <cstdlib>
#include <ctime>
#include <memory>

#include <gtest/gtest.h>

namespace {

/// A new player's first start in the whole game, sprites rasterised, drawn on the software
/// surface: the terms accepted, the keeper starts on the tower.
class TutorialPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        Framework::RandomHelper::Seed(20261227);
        setenv("TZ", "UTC", 1);
        tzset();
        _wall.Set(_wall.UtcNowUnixSeconds() + 10.0 * 3600.0 + 10.0 * 60.0);
        App::HostOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = _data.Path();
        options.inlineWorker = true;
        options.wallClock = &_wall;
        options.listenForDeepLinks = false;
        options.rasteriseSprites = true;
        _host = std::make_unique<App::GameHost>(options);
        ASSERT_TRUE(_host->Boot());
        ASSERT_TRUE(Testing::HeadlessGame::WaitUntilLoaded(*_host));
        _host->RunFor(1.0);
        ASSERT_EQ(
            Platform::UI::UiTestHooks::Click("Screens/TermsOfUseView/TermsOfUse/Panel/Accept"),
            Platform::UI::EClickResult::Clicked);
        // The glide, then the first line of the counters written out.
        _host->RunFor(8.0);
    }

    void TearDown() override
    {
        if (_host)
        {
            Testing::HeadlessGame::Quit(*_host);
        }
        _host.reset();
    }

    Platform::Render::PixelBuffer Draw()
    {
        _host->Step();
        _host->GetEngine().GetRenderPipeline().Render(*_device);
        return _device->ReadPixels();
    }

    void TapOverlay()
    {
        Platform::UI::UiSystem::Current()->Tap({100.0f, 400.0f});
        _host->RunFor(5.0);
    }

    Testing::TempDir _data;
    Platform::ManualWallClock _wall;
    std::unique_ptr<Platform::Render::SdlRenderDevice> _device =
        Platform::Render::SdlRenderDevice::CreateSoftware(1080, 1920);
    std::unique_ptr<App::GameHost> _host;
};

TEST_F(TutorialPicture, TheKeeperPresentsTheCoins)
{
    EXPECT_TRUE(Testing::MatchesStoredPicture(Draw(), Testing::ScreenFixture::StoredPictures(), "TutorialStory"));
}

TEST_F(TutorialPicture, TheHandPointsAtTheFirstTank)
{
    TapOverlay();
    TapOverlay();
    EXPECT_TRUE(Testing::MatchesStoredPicture(Draw(), Testing::ScreenFixture::StoredPictures(), "TutorialFirstTank"));
}

} // namespace
