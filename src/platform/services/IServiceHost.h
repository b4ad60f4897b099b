#pragma once

#include <cstdint>
#include <filesystem>

namespace Platform {

class IWallClock;
class Scheduler;
class Time;

/// What the phone-service stand-ins ask of the engine they run in: the scheduler that carries
/// their answers, the clocks, the data folder, and the engine's generation (a service made for
/// one engine does nothing in the next). The engine implements it and is the current host while
/// it runs, so the services need nothing above them. Main thread only.
class IServiceHost
{
public:
    virtual ~IServiceHost() = default;
    virtual Scheduler& GetScheduler() = 0;
    virtual Time& GetTime() = 0;
    virtual const IWallClock& WallClock() const = 0;
    /// Counts engines made in this process.
    virtual uint64_t Generation() const = 0;
    virtual const std::filesystem::path& DataDir() const = 0;

    /// The host running now; null between engines.
    static IServiceHost* Current();

    static bool HasCurrent() { return Current() != nullptr; }

protected:
    /// The engine makes itself current when it starts and clears it when it stops.
    static void SetCurrent(IServiceHost* host);
};

/// The running host; only while one runs.
IServiceHost& ServiceHost();

} // namespace Platform
