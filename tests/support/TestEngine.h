#pragma once

#include "platform/app/Engine.h"
#include "platform/core/LogSink.h"
#include "platform/time/Clock.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Testing {

/// Keeps every log line written while it is installed.
class CapturingLogSink final : public Platform::ILogSink
{
public:
    CapturingLogSink();
    ~CapturingLogSink() override;
    void Write(Platform::ELogSeverity severity, std::string_view line) override;
    std::vector<std::string> Lines() const;
    /// Whether some line contains `text`.
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    Platform::ILogSink* _previous = nullptr;
};

/// A fresh temporary folder (in memory where the machine has it), removed with its contents when the
/// object goes.
class TempDir final
{
public:
    TempDir();
    ~TempDir();

    const std::filesystem::path& Path() const { return _path; }

private:
    static std::filesystem::path Root();

    std::filesystem::path _path;
};

/// An engine on manual clocks with a temporary data folder and inline worker jobs.
class TestEngine final
{
public:
    struct Options
    {
        std::filesystem::path assetsDir;
        bool inlineWorker = true;
    };

    TestEngine();
    explicit TestEngine(Options options);
    /// An engine on a data folder that outlives it (a restart of the game).
    TestEngine(Options options, std::filesystem::path dataDir);
    ~TestEngine();

    Platform::Engine& Engine() { return *_engine; }

    Platform::ManualTimeSource& Time() { return _time; }

    Platform::ManualWallClock& Wall() { return _wall; }

    const std::filesystem::path& DataDir() const
    {
        return _dataDirOverride.empty() ? _dataDir.Path() : _dataDirOverride;
    }

    /// Moves both clocks by `dt` and runs one frame.
    void Step(double dt = 1.0 / 60.0);
    /// Runs frames of `dt` until `seconds` have passed.
    void Advance(double seconds, double dt = 1.0 / 60.0);

    /// Runs frames until `done` holds or `maxFrames` have run; answers whether it held.
    template <typename TDone>
    bool StepUntil(TDone done, int maxFrames = 10000, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < maxFrames; i++)
        {
            if (done())
            {
                return true;
            }
            Step(dt);
        }
        return done();
    }

private:
    Platform::ManualTimeSource _time;
    Platform::ManualWallClock _wall;
    TempDir _dataDir;
    std::filesystem::path _dataDirOverride;
    std::unique_ptr<Platform::Engine> _engine;
};

} // namespace Testing
