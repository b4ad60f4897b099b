#include "app/GameHost.h"

#include "app/GameTypes.h"
#include "economy/expansions/GeneratorExpansionsController.h"
#include "framework/log/Log.h"
#include "framework/scenes/Scene.h"
#include "framework/scenes/ScenesManager.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateManager.h"
#include "platform/app/AdPanelPresenter.h"
#include "platform/audio/sdl/SdlAudioOutput.h"
#include "platform/core/CrashReporter.h"
#include "platform/io/AtomicFile.h"
#include "platform/null/NullBackend.h"
#include "platform/render/sdl/SdlSpriteLoader.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/services/AdMediationSdk.h"
#include "platform/services/DeepLinkChannel.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/text/sdl/SdlGlyphSource.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/store/AdView.h"
#include "toolkit/input/ScreenDeviceHelper.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

namespace App {

namespace {
constexpr std::string_view kLogClass = "GameHost";

/// The interface dump with its rectangles where the player sees them in the window: the picture
/// may sit between bars, and on a high-density screen window coordinates are not pixels.
bool WriteDump(Platform::Engine& engine, const std::filesystem::path& file)
{
    const auto* window = dynamic_cast<const Platform::SdlBackend*>(&engine.Backend());
    const Platform::SdlBackend::Placement place =
        window != nullptr ? window->PictureInWindow() : Platform::SdlBackend::Placement{};
    if (place.offsetX == 0.0f && place.offsetY == 0.0f && place.scale == 1.0f)
    {
        return Platform::UI::UiTestHooks::WriteDump(file);
    }
    nlohmann::json dump = nlohmann::json::parse(Platform::UI::UiTestHooks::DumpJson(), nullptr, false);
    auto nodes = dump.is_object() ? dump.find("nodes") : dump.end();
    if (!dump.is_object() || nodes == dump.end() || !nodes->is_array())
    {
        return Platform::UI::UiTestHooks::WriteDump(file);
    }
    for (auto& node : *nodes)
    {
        auto rect = node.find("rect");
        if (rect == node.end() || !rect->is_array() || rect->size() != 4)
        {
            continue;
        }
        auto& r = *rect;
        r[0] = place.offsetX + r[0].get<float>() * place.scale;
        r[1] = place.offsetY + r[1].get<float>() * place.scale;
        r[2] = r[2].get<float>() * place.scale;
        r[3] = r[3].get<float>() * place.scale;
    }
    const std::string text = dump.dump();
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::string error;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (!Platform::AtomicFile::Write(file, temporary, std::span<const uint8_t>(bytes, text.size()), error))
    {
        Framework::Log::Error(kLogClass, "Cannot write the interface dump '" + file.string() + "': " + error);
        return false;
    }
    return true;
}

/// A host is a new run of the game: what the game keeps process-wide (the player's state and
/// lifetime statistics, the first-time step, the last advert's time, the floors' waiting rewards,
/// the screen's measure) starts as in a new process, not as an earlier host in the same process
/// left it. The game's own relaunch is a new process; tests boot many hosts in one. Subscribers of
/// the static events stay: they belong to whoever subscribed, and leave with their subscriptions.
void ForgetEarlierRuns()
{
    Game::GameStateManager::ResetValues();
    Game::FtueStateController::ResetValues();
    Screens::Store::AdView::ResetValues();
    Economy::Expansions::GeneratorExpansionsController::ResetValues();
    Toolkit::ScreenDeviceHelper::Reset();
}
} // namespace

GameHost::GameHost(HostOptions options)
    : _options(std::move(options))
{
    ForgetEarlierRuns();
    std::error_code ec;
    std::filesystem::create_directories(_options.dataDir, ec);
    if (ec)
    {
        Framework::Log::Error(
            kLogClass, "Cannot create the data folder " + _options.dataDir.string() + ": " + ec.message());
    }
    Platform::EngineOptions engineOptions;
    engineOptions.assetsDir = _options.assetsDir;
    engineOptions.dataDir = _options.dataDir;
    engineOptions.inlineWorker = _options.inlineWorker;
    if (_options.headless)
    {
        _manualTime = _options.timeSource;
        if (_manualTime == nullptr)
        {
            _ownedTime = std::make_unique<Platform::ManualTimeSource>();
            _manualTime = _ownedTime.get();
        }
        engineOptions.timeSource = _manualTime;
        if (_options.wallClock != nullptr)
        {
            engineOptions.wallClock = _options.wallClock;
        }
        else
        {
            // The virtual clock moves the wall clock too, so that timestamps follow game time.
            _ownedWall = std::make_unique<Platform::OffsetWallClock>(
                *_manualTime, Platform::SystemWallClock().UtcNowUnixSeconds() - _manualTime->Now());
            engineOptions.wallClock = _ownedWall.get();
        }
        engineOptions.backend = _options.rasteriseSprites
            ? std::make_unique<Platform::NullBackend>(nullptr, std::make_unique<Platform::Render::SdlSpriteLoader>())
            : std::make_unique<Platform::NullBackend>();
    }
    else
    {
        // A windowed test drives the clock itself; a player's window runs on the real one.
        if (_options.timeSource != nullptr)
        {
            _manualTime = _options.timeSource;
            engineOptions.timeSource = _manualTime;
            if (_options.wallClock != nullptr)
            {
                engineOptions.wallClock = _options.wallClock;
            }
        }
        engineOptions.backend = std::make_unique<Platform::SdlBackend>(_options.windowWidth, _options.windowHeight);
        engineOptions.audioOutput = Platform::Audio::CreateSdlAudioOutput();
    }
    // Real fonts headless too: picture checks and text measures match the window's.
    engineOptions.glyphSource = std::make_unique<Platform::Text::SdlGlyphSource>(
        std::vector<std::filesystem::path>{_options.assetsDir / "fonts"});
    _engine = std::make_unique<Platform::Engine>(std::move(engineOptions));
    Platform::CrashReporter::Install(_options.dataDir);

    // Remote configuration comes from a local file; a missing one is a failed fetch.
    Platform::RemoteConfigServiceOptions remote;
    remote.file = _options.remoteConfig.empty() ? _options.dataDir / "remote-config.json" : _options.remoteConfig;
    Framework::Log::Notice(kLogClass, "Remote configuration is read from " + remote.file.string());
    _engine->InstallRemoteConfig(std::make_unique<Platform::RemoteConfigService>(
        _engine->GetScheduler(), _engine->GetTime(), std::move(remote)));

    if (!_options.launchUrl.empty())
    {
        _engine->GetApplication().SetLaunchUrl(_options.launchUrl);
    }
    if (_options.listenForDeepLinks && !_options.dataDir.empty())
    {
        _deepLinks = std::make_unique<Platform::DeepLinkChannel>(_options.dataDir);
    }
    if (!_options.headless)
    {
        // Adverts show in the window; headless they play unseen for their time.
        auto& ads = Platform::PlatformServices::Current().Ads();
        _adPanel = std::make_unique<Platform::AdPanelPresenter>(*_engine, ads);
        ads.SetPresenter(_adPanel.get());
    }
}

GameHost::~GameHost()
{
    _deepLinks.reset();
    if (_adPanel)
    {
        Platform::PlatformServices::Current().Ads().SetPresenter(nullptr);
        _adPanel.reset();
    }
    // The saves of the modules going away become durable together.
    const Platform::AtomicFile::SaveRound round;
    _engine.reset();
}

bool GameHost::IsQuitting() const
{
    return _engine->GetApplication().IsQuitting();
}

bool GameHost::Boot()
{
    auto& engine = *_engine;
    RegisterGameTypes(engine);
    if (!engine.Backend().Init())
    {
        engine.GetApplication().Fail("the window could not be opened (try --headless)");
        return false;
    }
    auto* build = engine.GetResources().Load<Framework::BuildSettings>("BuildSettings");
    if (build == nullptr || build->Scenes().empty())
    {
        engine.GetApplication().Fail(
            "the build settings asset 'BuildSettings' is missing or lists no scene (assets: "
            + _options.assetsDir.string() + ")");
        return false;
    }
    engine.GetScenes().SetBuildScenes(build->Scenes());
    if (!_options.uiDump.empty())
    {
        _dumpAtQuit =
            engine.GetApplication().OnQuit().Subscribe([this, file = _options.uiDump]() { WriteDump(*_engine, file); });
    }
    // F12: a dump of the screen into the data folder, for bug reports.
    _dumpOnKey = engine.GetInput().OnDumpUi().Subscribe([this]() {
        if (_options.dataDir.empty())
        {
            return;
        }
        const auto stamp =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        const auto file = _options.dataDir / ("ui-dump-" + std::to_string(stamp) + ".json");
        if (WriteDump(*_engine, file))
        {
            Framework::Log::Notice(kLogClass, "Interface dump written to " + file.string());
        }
    });
    if (!engine.GetScenes().LoadSceneAsync(0, Platform::ELoadSceneMode::Single))
    {
        engine.GetApplication().Fail("the first scene cannot be loaded");
        return false;
    }
    // The first scene to become active ends the start-up; the frame that shows it is counted.
    _startupDone = Framework::ScenesManager::OnStateChange().Subscribe([this]() {
        if (Framework::ScenesManager::IsActive())
        {
            _startupDone.Reset();
            _startupFramePending = true;
        }
    });
    return true;
}

void GameHost::Step()
{
    if (_manualTime != nullptr)
    {
        _manualTime->Advance(_options.headlessStep);
    }
    // Links wait with their senders until a scene is active, so that its deep-link listener hears them.
    if (_deepLinks && Framework::ScenesManager::IsActive())
    {
        for (const std::string& url : _deepLinks->Poll())
        {
            _engine->GetApplication().NotifyDeepLink(url);
        }
    }
    _engine->Frame();
    if (_startupFramePending)
    {
        // Logged once the frame is drawn: in a window the scene is on screen now.
        _startupFramePending = false;
        const Framework::Scene* scene = Framework::ScenesManager::CurrentScene();
        Framework::Log::Notice(
            kLogClass,
            "Start-up done: " + (scene != nullptr ? scene->Key() : std::string("?")) + " shown after "
                + std::to_string(_engine->GetTime().FrameCount()) + " frames");
    }
}

void GameHost::RunFor(double seconds)
{
    const double end = _engine->GetTime().GameTime() + seconds;
    while (!IsQuitting() && _engine->GetTime().GameTime() + 1e-9 < end)
    {
        Step();
    }
}

std::chrono::nanoseconds
GameHost::FrameWait(std::chrono::steady_clock::time_point frameStart, std::chrono::steady_clock::time_point now)
{
    // A clock stepped back makes the frame look as if it had not begun: wait one frame, not the
    // length of the step.
    const std::chrono::nanoseconds left = kFrameBudget - (now - frameStart);
    return std::clamp(left, std::chrono::nanoseconds::zero(), std::chrono::nanoseconds(kFrameBudget));
}

int GameHost::Run(const std::atomic<bool>* stopRequested)
{
    auto& engine = *_engine;
    auto& application = engine.GetApplication();
    while (!application.IsQuitting())
    {
        const auto frameStart = std::chrono::steady_clock::now();
        if (stopRequested != nullptr && stopRequested->load())
        {
            Framework::Log::Notice(kLogClass, "Stop requested, quitting");
            application.Quit();
            break;
        }
        if (_options.runFor && engine.GetTime().GameTime() + 1e-9 >= *_options.runFor)
        {
            application.Quit();
            break;
        }
        Step();
        if (!_options.headless)
        {
            std::this_thread::sleep_for(FrameWait(frameStart, std::chrono::steady_clock::now()));
        }
    }
    // Let the quit's saves finish and their completions run.
    engine.GetWorker().WaitIdle();
    engine.MainQueue().Drain();
    return application.ExitCode();
}

} // namespace App
