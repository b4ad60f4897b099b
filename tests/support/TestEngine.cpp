/*
 * Runs an engine on clocks and a data folder that belong to the test, and captures the log. Step
 * moves both clocks and then runs one frame, so the frame sees the new time; Advance is built on
 * it. The engine points at the clocks, so it has to go before them.
 */
#include "support/TestEngine.h"

#include <atomic>
#include <cstdlib>
#include <random>
#include <unistd.h>

namespace Testing {

// SetLogSink hands back the sink it replaces, and the destructor reinstalls that one; nested sinks
// therefore have to go in reverse order.
CapturingLogSink::CapturingLogSink()
    : _previous(Platform::SetLogSink(this))
{ }

CapturingLogSink::~CapturingLogSink()
{
    Platform::SetLogSink(_previous);
}

void CapturingLogSink::Write(Platform::ELogSeverity /*severity*/, std::string_view line)
{
    std::lock_guard lock(_mutex);
    _lines.emplace_back(line);
}

std::vector<std::string> CapturingLogSink::Lines() const
{
    std::lock_guard lock(_mutex);
    return _lines;
}

bool CapturingLogSink::Contains(std::string_view text) const
{
    // Takes no lock here, since Count takes it and a std::mutex cannot be locked twice by one
    // thread.
    return Count(text) > 0;
}

size_t CapturingLogSink::Count(std::string_view text) const
{
    std::lock_guard lock(_mutex);
    size_t count = 0;
    for (const auto& line : _lines)
    {
        if (line.find(text) != std::string::npos)
        {
            count++;
        }
    }
    return count;
}

void CapturingLogSink::Clear()
{
    std::lock_guard lock(_mutex);
    _lines.clear();
}

std::filesystem::path TempDir::Root()
{
    // Data folders in memory where the machine has it (unless TMPDIR names a place): the saves'
    // flushes to the disk cost nothing there, so that a busy disk does not make the tests slow.
    if (std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK) == 0)
    {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

TempDir::TempDir()
{
    static std::atomic<int> s_counter{0};
    std::random_device random;
    // The process id keeps parallel runs apart and the counter the folders within one run; the
    // random part covers a process id used again.
    _path = Root()
        / ("tidemoor-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++) + "-"
           + std::to_string(random()));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir()
{
    // The error_code overload reports a failure instead of throwing; an exception out of this
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

TestEngine::TestEngine()
    : TestEngine(Options{})
{ }

TestEngine::TestEngine(Options options)
    : TestEngine(std::move(options), {})
{ }

TestEngine::TestEngine(Options options, std::filesystem::path dataDir)
    : _dataDirOverride(std::move(dataDir))
{
    Platform::EngineOptions engineOptions;
    engineOptions.assetsDir = options.assetsDir;
    engineOptions.dataDir = DataDir();
    engineOptions.timeSource = &_time;
    engineOptions.wallClock = &_wall;
    engineOptions.inlineWorker = options.inlineWorker;
    _engine = std::make_unique<Platform::Engine>(std::move(engineOptions));
}

TestEngine::~TestEngine()
{
    _engine.reset();
}

void TestEngine::Step(double dt)
{
    _time.Advance(dt);
    _wall.Advance(dt);
    _engine->Frame();
}

void TestEngine::Advance(double seconds, double dt)
{
    // The last frame is shortened to land on the end: 1 s in frames of 0.3 s runs three of them
    // and one of 0.1 s.
    const double end = _time.Now() + seconds;
    while (_time.Now() + 1e-9 < end)
    {
        Step(std::min(dt, end - _time.Now()));
    }
}

} // namespace Testing
