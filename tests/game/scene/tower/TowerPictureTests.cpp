#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/rewards/RandomHelper.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "support/HeadlessGame.h"
#include "support/PictureCheck.h"
#include "support/TestEngine.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

#include <cstdlib>
#include <ctime>
#include <memory>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kStored = std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "tower" / "pictures";

/// The whole game headless with its sprites rasterised, drawn on the software surface.
class TowerPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fishes start at random places: the same ones every run.
        Framework::RandomHelper::Seed(20261226);
        // The street clock reads the local time: ten past ten wherever the test runs.
        setenv("TZ", "UTC", 1);
        tzset();
        _wall.Set(_wall.UtcNowUnixSeconds() + 10.0 * 3600.0 + 10.0 * 60.0);
        Testing::HeadlessGame::AcceptTermsOfUse(_data.Path());
        Testing::HeadlessGame::LeaveTutorialsFinished(_data.Path());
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
        for (int i = 0; i < 600 && _view == nullptr; i++)
        {
            _view = _host->GetEngine().FindObjectOfType<Game::GeneratorsView>();
            if (_view == nullptr || !_view->IsInitialized())
            {
                _view = nullptr;
                _host->Step();
            }
        }
        ASSERT_NE(_view, nullptr);
        // The intro glide ends on the ground floor.
        Advance(2.5);
    }

    void TearDown() override
    {
        if (_host)
        {
            Testing::HeadlessGame::Quit(*_host);
        }
        _host.reset();
    }

    void Advance(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); i++)
        {
            _host->Step();
        }
    }

    Platform::Render::PixelBuffer Draw()
    {
        _host->Step();
        _host->GetEngine().GetRenderPipeline().Render(*_device);
        return _device->ReadPixels();
    }

    Testing::TempDir _data;
    Platform::ManualWallClock _wall;
    std::unique_ptr<Platform::Render::SdlRenderDevice> _device =
        Platform::Render::SdlRenderDevice::CreateSoftware(1080, 1920);
    std::unique_ptr<App::GameHost> _host;
    Game::GeneratorsView* _view = nullptr;
};

TEST_F(TowerPicture, Start)
{
    EXPECT_TRUE(Testing::MatchesStoredPicture(Draw(), kStored, "TowerStart"));
}

TEST_F(TowerPicture, AfterTheFirstPurchase)
{
    auto* closed = dynamic_cast<Game::ClosedGeneratorPanel*>(_view->Floor(0)->CurrentPanel());
    ASSERT_NE(closed, nullptr);
    closed->Purchase();
    Advance(1.5);
    EXPECT_TRUE(Testing::MatchesStoredPicture(Draw(), kStored, "TowerFirstPurchase"));
}

TEST_F(TowerPicture, ScrolledToTheRoof)
{
    Toolkit::VerticalDraggableCamera* camera = _view->DraggableCamera();
    ASSERT_NE(camera, nullptr);
    const Platform::Vector3 at = camera->GetTransform().Position();
    camera->MoveTo({at.x, camera->MaxSoftLimit(), at.z});
    Advance(0.5);
    EXPECT_TRUE(Testing::MatchesStoredPicture(Draw(), kStored, "TowerRoof"));
}

} // namespace
