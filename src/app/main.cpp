#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "platform/services/DeepLinkChannel.h"
#include "platform/services/SavedGamesService.h"
#include "services/cloudsave/CloudSaveArchive.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#if defined(__GLIBC__)
    #include <malloc.h>
#endif

#ifndef TIDEMOOR_DEFAULT_ASSETS_DIR
    #define TIDEMOOR_DEFAULT_ASSETS_DIR "assets"
#endif

namespace {
std::atomic<bool> s_stopRequested{false};

void RequestStop(int /*signal*/)
{
    s_stopRequested = true;
}

/// Pictures are rasterised, converted and uploaded through buffers of up to a few megabytes
/// that live for one upload. By default the allocator soon starts taking such blocks from the
/// heap, where they leave holes that stay resident; mapped on their own, they go back to the
/// system when freed. The fixed trim threshold keeps the heap's top from being handed back and
/// taken again on every frame.
void TuneAllocator()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}
} // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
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
    host.uiDump = options.uiDump;
    if (options.window)
    {
        host.windowWidth = options.window->first;
        host.windowHeight = options.window->second;
    }

    if (!options.deepLink.empty())
    {
        using Platform::DeepLinkChannel;
        const bool acceptable = DeepLinkChannel::IsAcceptable(options.deepLink);
        if (!acceptable)
        {
            std::fprintf(
                stderr,
                "tidemoor: warning: the deep link is not a %s link of at most %zu characters; it is "
                "ignored\n",
                std::string(DeepLinkChannel::kScheme).c_str(),
                DeepLinkChannel::kMaxUrlLength);
        }
        std::string error;
        const auto sent = DeepLinkChannel::Send(host.dataDir, acceptable ? options.deepLink : std::string(), error);
        if (sent == DeepLinkChannel::ESendResult::Delivered)
        {
            std::fprintf(stdout, "tidemoor: the link went to the game already running\n");
            return 0;
        }
        if (sent == DeepLinkChannel::ESendResult::Refused)
        {
            if (!acceptable)
            {
                return 0;
            }
            std::fprintf(stderr, "tidemoor: the game already running did not take the link: %s\n", error.c_str());
            return 1;
        }
        if (acceptable)
        {
            host.launchUrl = options.deepLink;
        }
    }

    if (!options.cloudDir.empty())
    {
        Platform::SavedGamesService::SetCloudRoot(options.cloudDir);
    }
    // A restore of the cloud copy that a crash cut short is finished before any save is read.
    Services::CloudSave::CloudSaveArchive::CompletePendingRestore(host.dataDir);

    int code = 0;
    bool relaunch = false;
    {
        App::GameHost game(host);
        if (!game.Boot())
        {
            return 1;
        }
        code = game.Run(&s_stopRequested);
        relaunch = game.GetEngine().GetApplication().RelaunchRequested();
    }
    if (relaunch)
    {
        // Start afresh with the same arguments, so every module reads the restored files.
        execv("/proc/self/exe", argv);
        std::fprintf(stderr, "tidemoor: cannot relaunch: %s\n", std::strerror(errno));
        return 1;
    }
    return code;
}
