#pragma once

#include "platform/core/LogSink.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace Bench {

/// Swallows log lines while it lives, so that the figures measure the game and not the terminal.
class QuietLog final : public Platform::ILogSink
{
public:
    QuietLog() { _previous = Platform::SetLogSink(this); }

    ~QuietLog() override { Platform::SetLogSink(_previous); }

    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    void Write(Platform::ELogSeverity, std::string_view) override { }

private:
    Platform::ILogSink* _previous = nullptr;
};

/// A fresh, empty data folder for one benchmark. Save files go to memory where the machine has
/// it: the figures are the game's, not the disk's.
inline std::filesystem::path ScratchDataDir(std::string_view name)
{
    const std::filesystem::path root = std::filesystem::is_directory("/dev/shm")
        ? std::filesystem::path("/dev/shm")
        : std::filesystem::temp_directory_path();
    std::filesystem::path folder = root / ("tidemoor-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace Bench
