#pragma once

#include "app/GameHost.h"
#include "support/TestEngine.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Testing {

/// The whole game on the shipped assets, on a manual clock, in its own data folder. A new host on
/// the same folder is a restart of the process; the wall clock stands still unless a test moves it.
class HeadlessGame
{
public:
    /// `termsAccepted`: the player has accepted the terms of use and finished the tutorials before
    /// the first boot, so that neither their popup nor the tutorials' overlay covers the game;
    /// false plays a new player's very first start.
    explicit HeadlessGame(bool termsAccepted = true)
        : _termsAccepted(termsAccepted)
    { }

    /// Boots a new host and runs frames until the main scene's modules are loaded.
    std::unique_ptr<App::GameHost> Boot();
    /// Runs frames until the main scene is active and loaded again; with `mustLeaveFirst` the
    /// scene must first be left (a reload).
    static bool WaitUntilLoaded(App::GameHost& host, bool mustLeaveFirst = false);
    /// Leaves the terms of use accepted in the data folder, as a player's earlier session would;
    /// with `eventNoticeSeen` the special event's notice too (so that it does not come up over
    /// the game at the start).
    static void AcceptTermsOfUse(const std::filesystem::path& dataDir, bool eventNoticeSeen = true);
    /// Leaves the special event's notice seen in the data folder, so that it does not come up over
    /// the game at a start.
    static void MarkSpecialEventNoticeSeen(const std::filesystem::path& dataDir);
    /// Leaves every tutorial finished in the data folder (their files say so), as a player's
    /// earlier sessions would; files already there are kept.
    static void LeaveTutorialsFinished(const std::filesystem::path& dataDir);
    /// Quits through the application's quit path and runs the frame that follows.
    static void Quit(App::GameHost& host);

    /// A real tap (press and release, a frame each) on the centre of a shown node, as a player's
    /// finger; false when the node is missing or hidden.
    static bool Tap(App::GameHost& host, const std::string& path);

    /// The virtual seconds each frame of the hosts booted from now on lasts (1/60 s unless set):
    /// an hour of play at 60 frames a second is 216,000 frames, too dear under the sanitizers.
    void SetFrameStep(double seconds) { _frameStep = seconds; }

    /// The hosts booted from now on play a player who has never seen the special event's notice
    /// (otherwise it is left seen before every boot, a new player's too).
    void ShowSpecialEventNotices() { _eventNoticeSeen = false; }

    /// The hosts booted from now on rasterise their sprites, for pictures of the whole game.
    void RasteriseSprites() { _rasteriseSprites = true; }

    /// The deep link the hosts booted from now on are started with (none unless set).
    void SetLaunchUrl(std::string url) { _launchUrl = std::move(url); }

    const std::filesystem::path& DataDir() const { return _data.Path(); }

    Platform::ManualWallClock& Wall() { return _wall; }

private:
    TempDir _data;
    Platform::ManualWallClock _wall;
    double _frameStep = 1.0 / 60.0;
    bool _termsAccepted = true;
    std::string _launchUrl;
    bool _eventNoticeSeen = true;
    bool _rasteriseSprites = false;
};

} // namespace Testing
