#include "app/CommandLine.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace App {

namespace {
std::optional<double> ParseSeconds(const std::string& text)
{
    if (text.empty() || text.size() > 32)
    {
        return std::nullopt;
    }
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0' || !std::isfinite(value) || value < 0.0 || value > 1.0e9)
    {
        return std::nullopt;
    }
    return value;
}

/// "WxH" with both sides whole numbers of window coordinates, up to 16384.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text)
{
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() || text.size() > 11)
    {
        return std::nullopt;
    }
    auto side = [](const std::string& digits) -> std::optional<int> {
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        {
            return std::nullopt;
        }
        const long value = std::strtol(digits.c_str(), nullptr, 10);
        if (value < 1 || value > 16384)
        {
            return std::nullopt;
        }
        return static_cast<int>(value);
    };
    const auto w = side(text.substr(0, x));
    const auto h = side(text.substr(x + 1));
    if (!w || !h)
    {
        return std::nullopt;
    }
    return std::make_pair(*w, *h);
}
} // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args)
{
    ParseResult result;
    auto& options = result.options;
    for (size_t i = 0; i < args.size(); i++)
    {
        const std::string& arg = args[i];
        auto value = [&](const std::string& flag) -> std::optional<std::string> {
            if (i + 1 >= args.size())
            {
                result.error = flag + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--headless")
        {
            options.headless = true;
        }
        else if (arg == "--help" || arg == "-h")
        {
            options.help = true;
        }
        else if (arg == "--run-for")
        {
            auto text = value(arg);
            if (!text)
            {
                return result;
            }
            options.runFor = ParseSeconds(*text);
            if (!options.runFor)
            {
                result.error = "--run-for takes a number of seconds from 0 to 1000000000, not '" + *text + "'";
                return result;
            }
        }
        else if (arg == "--window")
        {
            auto text = value(arg);
            if (!text)
            {
                return result;
            }
            options.window = ParseWindowSize(*text);
            if (!options.window)
            {
                result.error = "--window takes a size WIDTHxHEIGHT such as 540x960, not '" + *text + "'";
                return result;
            }
        }
        else if (arg == "--deep-link")
        {
            auto text = value(arg);
            if (!text)
            {
                return result;
            }
            options.deepLink = *text;
        }
        else if (
            arg == "--data-dir" || arg == "--assets" || arg == "--remote-config" || arg == "--cloud-dir"
            || arg == "--ui-dump")
        {
            auto text = value(arg);
            if (!text)
            {
                return result;
            }
            if (text->empty())
            {
                result.error = arg + " needs a non-empty path";
                return result;
            }
            if (arg == "--data-dir")
            {
                options.dataDir = *text;
            }
            else if (arg == "--assets")
            {
                options.assetsDir = *text;
            }
            else if (arg == "--cloud-dir")
            {
                options.cloudDir = *text;
            }
            else if (arg == "--ui-dump")
            {
                options.uiDump = *text;
            }
            else
            {
                options.remoteConfig = *text;
            }
        }
        else
        {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    // The virtual clock runs the wall clock ahead with it: the saves and timestamps of such a run
    // lie in the future, and a player's next real start in that folder would see a negative time
    // away. So a headless run only ever writes into a folder it is given.
    if (options.headless && !options.help && options.dataDir.empty())
    {
        result.error = "--headless runs on a virtual clock that leaves the saves' timestamps in the future, so it "
                       "needs --data-dir naming a folder of its own";
    }
    return result;
}

std::string UsageText()
{
    return "Usage: tidemoor [options]\n"
           "\n"
           "  --headless            run without a window, on a virtual clock as fast as the CPU allows\n"
           "                        (needs --data-dir: the run leaves its saves' timestamps in the future)\n"
           "  --run-for SECONDS     quit after that many seconds of game time\n"
           "  --data-dir DIR        keep saves and settings in DIR\n"
           "                        (default: $XDG_DATA_HOME/tidemoor, else ~/.local/share/tidemoor)\n"
           "  --ui-dump FILE        write what the interface shows (JSON) to FILE when the game quits\n"
           "  --remote-config FILE  read remote configuration from FILE\n"
           "                        (default: remote-config.json in the data folder)\n"
           "  --assets DIR          read the game's data from DIR\n"
           "  --deep-link URL       open the game with a tidemoor-idle:// link (handed to the game\n"
           "                        already running on the same data folder, if any)\n"
           "  --cloud-dir DIR       keep the cloud copy of the saves in DIR (default: cloud in the data folder)\n"
           "  --window WxH          open the window at that size (default 540x960; at least 360x640,\n"
           "                        the picture keeps its shape with bars beside or above it)\n"
           "  --help                show this text\n";
}

std::string DefaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
    {
        return std::string(xdg) + "/tidemoor";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
    {
        return std::string(home) + "/.local/share/tidemoor";
    }
    return ".tidemoor";
}

} // namespace App
