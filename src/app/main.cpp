#include "app/CommandLine.h"
#include "app/GameHost.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#ifndef TIDEMOOR_DEFAULT_ASSETS_DIR
    #define TIDEMOOR_DEFAULT_ASSETS_DIR "assets"
#endif

namespace {
std::atomic<bool> s_stopRequested{false};

void RequestStop(int /*signal*/)
{
    s_stopRequested = true;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    App::ParseResult parsed = App::ParseCommandLine(args);
    if (!parsed.Ok())
    {
        std::fprintf(stderr, "tidemoor: %s\n\n%s", parsed.error.c_str(), App::UsageText().c_str());
        return 2;
    }
    const App::CommandLine& options = parsed.options;
    if (options.help)
    {
        std::fputs(App::UsageText().c_str(), stdout);
        return 0;
    }

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    App::HostOptions host;
    host.headless = options.headless;
    host.runFor = options.runFor;
    host.dataDir = options.dataDir.empty() ? App::DefaultDataDir() : options.dataDir;
    host.assetsDir = options.assetsDir.empty() ? TIDEMOOR_DEFAULT_ASSETS_DIR : options.assetsDir;
    host.remoteConfig = options.remoteConfig.empty() ? host.dataDir / "remote-config.json"
                                                     : std::filesystem::path(options.remoteConfig);

    App::GameHost game(host);
    if (!game.Boot())
    {
        return 1;
    }
    return game.Run(&s_stopRequested);
}
