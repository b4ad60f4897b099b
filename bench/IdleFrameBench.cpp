// One idle headless frame of the main scene: the ten floors of the tower owned, fishes in every
// tank and walkers in the street, nobody touching anything. "instructions" is the user-space
// instruction count of one frame where the machine lets us count them (perf events), else 0.
//
// `IdleFrameBench --write-tower DIR` instead leaves a data folder with that tower saved in DIR
// (every floor owned, a returning player past the first-time flow), for
// scripts/measure-idle-frame.sh and play tests to run the game on.
#include "BenchSupport.h"
#include "OwnedTower.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <linux/perf_event.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

/// Counts the instructions this thread runs in user space; inert where perf events are closed.
class InstructionCounter final
{
public:
    InstructionCounter()
    {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        _fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
        if (_fd >= 0)
        {
            ioctl(_fd, PERF_EVENT_IOC_RESET, 0);
            ioctl(_fd, PERF_EVENT_IOC_ENABLE, 0);
        }
    }

    ~InstructionCounter()
    {
        if (_fd >= 0)
        {
            close(_fd);
        }
    }

    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool Works() const { return _fd >= 0; }

    uint64_t Read() const
    {
        uint64_t value = 0;
        if (_fd < 0 || read(_fd, &value, sizeof(value)) != static_cast<ssize_t>(sizeof(value)))
        {
            return 0;
        }
        return value;
    }

private:
    int _fd = -1;
};

App::HostOptions TowerOptions(const std::filesystem::path& data)
{
    App::HostOptions options;
    options.assetsDir = TIDEMOOR_ASSETS_DIR;
    options.dataDir = data;
    options.inlineWorker = true;
    options.listenForDeepLinks = false;
    return options;
}

void BM_IdleHeadlessFrame(benchmark::State& state)
{
    Bench::QuietLog quiet;
    const std::filesystem::path data = Bench::ScratchDataDir("idle-frame");
    {
        App::GameHost host(TowerOptions(data));
        Game::GeneratorsView* view = host.Boot() ? Bench::WaitForTower(host) : nullptr;
        if (view == nullptr)
        {
            state.SkipWithError("the main scene did not load");
            return;
        }
        Bench::BuyEveryFloor(host, *view);
        const Bench::TowerLife life = Bench::FillTanksAndStreet(host);
        InstructionCounter counter;
        const uint64_t before = counter.Read();
        for (auto _ : state)
        {
            host.Step();
        }
        const uint64_t after = counter.Read();
        state.counters["instructions"] =
            counter.Works() ? static_cast<double>(after - before) / static_cast<double>(state.iterations()) : 0.0;
        state.counters["fishes"] = life.fishes;
        state.counters["walkers"] = life.walkers;
        host.GetEngine().GetApplication().Quit();
        host.Step();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

BENCHMARK(BM_IdleHeadlessFrame)->Unit(benchmark::kMicrosecond);

/// Boots the game on `folder`, buys every floor, finishes the first-time flow and quits through
/// the game's own quit path, which saves.
int WriteTower(const char* folder)
{
    Bench::QuietLog quiet;
    std::filesystem::create_directories(folder);
    App::GameHost host(TowerOptions(folder));
    Game::GeneratorsView* view = host.Boot() ? Bench::WaitForTower(host) : nullptr;
    if (view == nullptr)
    {
        std::fprintf(stderr, "IdleFrameBench: the main scene did not load\n");
        return 1;
    }
    Bench::BuyEveryFloor(host, *view);
    if (!Bench::FinishFirstTimeFlow(host))
    {
        std::fprintf(stderr, "IdleFrameBench: the first-time flow could not be finished\n");
        return 1;
    }
    host.GetEngine().GetApplication().Quit();
    host.Step();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-tower") == 0)
    {
        return WriteTower(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
