#pragma once

#include "app/GameHost.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/time/Clock.h"
#include "platform/ui/UiTestHooks.h"
#include "support/HeadlessGame.h"
#include "support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#ifndef TIDEMOOR_ASSETS_DIR
    #error "the picture games need the game's assets folder"
#endif

namespace Testing {

/// The software surface the stored pictures of the whole game are drawn on.
class PictureSurface final
{
public:
    /// Runs one frame of `host`, then draws it and answers the pixels.
    Platform::Render::PixelBuffer Draw(App::GameHost& host)
    {
        host.Step();
        host.GetEngine().GetRenderPipeline().Render(*_device);
        return _device->ReadPixels();
    }

private:
    std::unique_ptr<Platform::Render::SdlRenderDevice> _device =
        Platform::Render::SdlRenderDevice::CreateSoftware(1080, 1920);
};

/// The whole game on the shipped assets for pictures: headless with its sprites rasterised, on a
/// manual wall clock in its own data folder, drawn on the picture surface. A booted game quits
/// through the application's quit path when it goes.
class PictureGame final
{
public:
    PictureGame() = default;

    ~PictureGame()
    {
        if (_host)
        {
            HeadlessGame::Quit(*_host);
        }
    }

    PictureGame(const PictureGame&) = delete;
    PictureGame& operator=(const PictureGame&) = delete;

    /// The same random draws and the same local time (UTC) on every machine and every run.
    static void MakeRepeatable(uint32_t seed)
    {
        Framework::RandomHelper::Seed(seed);
        setenv("TZ", "UTC", 1);
        tzset();
    }

    /// A host for pictures on `dataDir` and `wall`, not booted yet.
    static std::unique_ptr<App::GameHost>
    MakeHost(const std::filesystem::path& dataDir, Platform::ManualWallClock& wall)
    {
        App::HostOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = dataDir;
        options.inlineWorker = true;
        options.wallClock = &wall;
        options.listenForDeepLinks = false;
        options.rasteriseSprites = true;
        return std::make_unique<App::GameHost>(options);
    }

    /// Leaves the terms of use accepted and every tutorial finished in the data folder, as a
    /// returning player's earlier sessions would.
    void SkipFirstStart()
    {
        HeadlessGame::AcceptTermsOfUse(_data.Path());
        HeadlessGame::LeaveTutorialsFinished(_data.Path());
    }

    /// Boots the game on its data folder and runs frames until the main scene is loaded; false
    /// when it did not boot or load.
    [[nodiscard]] bool Boot()
    {
        _host = MakeHost(_data.Path(), _wall);
        return _host->Boot() && HeadlessGame::WaitUntilLoaded(*_host);
    }

    /// Only after Boot.
    App::GameHost& Host() { return *_host; }

    Platform::ManualWallClock& Wall() { return _wall; }

    const std::filesystem::path& DataDir() const { return _data.Path(); }

    /// Runs one frame, then draws it.
    Platform::Render::PixelBuffer Draw() { return _surface.Draw(*_host); }

    /// Switches off the tower's camera, its world HUD and the HUD, so that a popup is drawn alone
    /// and their changes leave its picture alone.
    static void HideTheWorldBehindPopups()
    {
        for (const char* world : {"TowerCamera", "TowerHud", "HUD"})
        {
            if (Platform::GameObject* object = Platform::UI::UiTestHooks::Find(world))
            {
                if (auto* camera = object->GetComponent<Platform::Render::Camera>())
                {
                    camera->SetEnabled(false);
                }
                else
                {
                    object->SetActive(false);
                }
            }
        }
    }

private:
    TempDir _data;
    Platform::ManualWallClock _wall;
    PictureSurface _surface;
    std::unique_ptr<App::GameHost> _host;
};

} // namespace Testing
