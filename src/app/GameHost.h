#pragma once

#include "platform/app/Engine.h"
#include "platform/core/Backend.h"
#include "platform/time/Clock.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Platform {
class AdPanelPresenter;
class DeepLinkChannel;
} // namespace Platform

namespace App {

/// How to host the game.
struct HostOptions
{
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    /// The file the remote-configuration stand-in reads; empty: "remote-config.json" in the data folder.
    std::filesystem::path remoteConfig;
    /// No window; time is virtual and steps `headlessStep` per frame as fast as the CPU allows.
    bool headless = true;
    /// Headless only: the virtual seconds each frame moves the clocks by. A test of a long stretch
    /// of play may take a longer step where nothing it checks depends on the frame rate.
    double headlessStep = 1.0 / 60.0;
    /// Seconds of game time after which the game quits.
    std::optional<double> runFor;
    /// Clocks a test wants to drive itself (a windowed test too: each `Step` moves the clock by one
    /// frame); the host makes its own otherwise.
    Platform::ManualTimeSource* timeSource = nullptr;
    Platform::IWallClock* wallClock = nullptr;
    bool inlineWorker = false;
    /// The link the game was opened with; empty when none.
    std::string launchUrl;
    /// Take deep links from a second start of the game on the same data folder.
    bool listenForDeepLinks = true;
    /// Where to write what the interface shows when the game quits; empty: nowhere.
    std::filesystem::path uiDump;
    /// Headless only: rasterise sprites as a window would, so that a caller drawing the scenes on
    /// its own surface (picture checks, benchmarks) sees them.
    bool rasteriseSprites = false;
    /// The window's first size, in window coordinates.
    int windowWidth = 540;
    int windowHeight = 960;
};

/// Builds the engine, registers the game's types and boots the loading scene: the one road into
/// the game, shared by the executable, the headless runs and the tests.
class GameHost final
{
public:
    explicit GameHost(HostOptions options);
    ~GameHost();

    /// Registers types, reads the build settings and starts loading scene 0. False on a
    /// configuration fault (logged).
    bool Boot();
    /// Runs frames until the game quits. Answers the process exit code.
    int Run(const std::atomic<bool>* stopRequested = nullptr);
    /// Runs one frame (headless: first moves the virtual clock by one step).
    void Step();
    /// Runs frames until `seconds` of game time have passed or the game quits.
    void RunFor(double seconds);

    Platform::Engine& GetEngine() { return *_engine; }

    bool IsQuitting() const;

    /// The virtual seconds a headless frame lasts.
    double HeadlessStep() const { return _options.headlessStep; }

    static constexpr double kHeadlessStep = 1.0 / 60.0;
    /// The time of one frame in a window.
    static constexpr std::chrono::microseconds kFrameBudget{16667};

    /// How long a window's loop waits after a frame that began at `frameStart` when the steady
    /// clock reads `now`: the rest of the frame, never less than nothing nor more than one frame.
    static std::chrono::nanoseconds
    FrameWait(std::chrono::steady_clock::time_point frameStart, std::chrono::steady_clock::time_point now);

private:
    HostOptions _options;
    std::unique_ptr<Platform::ManualTimeSource> _ownedTime;
    std::unique_ptr<Platform::IWallClock> _ownedWall;
    Platform::ManualTimeSource* _manualTime = nullptr;
    std::unique_ptr<Platform::Engine> _engine;
    std::unique_ptr<Platform::DeepLinkChannel> _deepLinks;
    std::unique_ptr<Platform::AdPanelPresenter> _adPanel;
    Platform::Subscription _dumpAtQuit;
    Platform::Subscription _dumpOnKey;
    Platform::Subscription _startupDone;
    /// Set when the first scene became active during a frame: the end of that frame ends the start-up.
    bool _startupFramePending = false;
};

} // namespace App
