#pragma once

#include "app/GameHost.h"
#include "support/TestEngine.h"

#include <filesystem>
#include <memory>

namespace Testing {

/// The whole game on the shipped assets, on a manual clock, in its own data folder. A new host on
/// the same folder is a restart of the process; the wall clock stands still unless a test moves it.
class HeadlessGame
{
public:
    /// Boots a new host and runs frames until the main scene's modules are loaded.
    std::unique_ptr<App::GameHost> Boot();
    /// Runs frames until the main scene is active and loaded again; with `mustLeaveFirst` the
    /// scene must first be left (a reload).
    static bool WaitUntilLoaded(App::GameHost& host, bool mustLeaveFirst = false);
    /// Quits through the application's quit path and runs the frame that follows.
    static void Quit(App::GameHost& host);

    const std::filesystem::path& DataDir() const { return _data.Path(); }

    Platform::ManualWallClock& Wall() { return _wall; }

private:
    TempDir _data;
    Platform::ManualWallClock _wall;
};

} // namespace Testing
