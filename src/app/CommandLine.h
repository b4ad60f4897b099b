#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace App {

/// What the command line asks for.
struct CommandLine
{
    bool headless = false;
    bool help = false;
    /// Seconds of game time after which the game quits; none runs until closed.
    std::optional<double> runFor;
    std::string dataDir;
    std::string assetsDir;
    std::string remoteConfig;
    /// The link the game is opened with ("--deep-link URL"); handed to a game already running on
    /// the same data folder when there is one.
    std::string deepLink;
    /// Where to write the interface dump at quit; empty: none.
    std::string uiDump;
    std::string cloudDir;
    /// The window's first size ("--window WxH"), in window coordinates; none: 540 x 960.
    std::optional<std::pair<int, int>> window;
};

/// The result of parsing: the options, or an error message naming the bad flag.
struct ParseResult
{
    CommandLine options;
    std::string error;

    bool Ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

/// The default data folder: $XDG_DATA_HOME/tidemoor, else ~/.local/share/tidemoor.
std::string DefaultDataDir();

} // namespace App
