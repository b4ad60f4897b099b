#pragma once

#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// Where a remote-configuration value came from.
enum class ERemoteValueSource : int
{
    /// The service holds nothing for the key: an empty value.
    Static = 0,
    /// Fetched from the server and activated.
    Remote = 1,
    /// An in-app default registered with the service.
    Default = 2,
};

/// "Static", "Remote" or "Default".
std::string_view RemoteValueSourceName(ERemoteValueSource source);

/// One value of the remote-configuration service, kept in its text form with its source. The
/// typed reads parse the text and answer nothing when it does not hold a value of that type.
class RemoteConfigValue final
{
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, ERemoteValueSource source);

    ERemoteValueSource Source() const { return _source; }

    const std::string& Text() const { return _text; }

    std::vector<uint8_t> AsBytes() const;
    /// "true"/"false" in any case, or "1"/"0".
    std::optional<bool> AsBool() const;
    /// A whole number that fits in 64 bits ("3", "-2", "3.0", "1e3").
    std::optional<int64_t> AsLong() const;
    /// A finite number.
    std::optional<double> AsDouble() const;

private:
    std::string _text;
    ERemoteValueSource _source = ERemoteValueSource::Static;
};

/// How a fetch ended.
struct RemoteFetchResult
{
    bool ok = false;
    /// Why it failed (empty on success).
    std::string error;
};

/// The remote-configuration service: fetches values from a server, activates them, and answers
/// reads by key. Main thread only.
class IRemoteConfigService
{
public:
    using FetchCallback = std::function<void(const RemoteFetchResult&)>;
    using ActivateCallback = std::function<void(bool changed)>;

    virtual ~IRemoteConfigService() = default;
    /// Fetches with the service's own minimum fetch interval. Calls back exactly once, on the main
    /// thread, on a later frame, also on failure.
    virtual void Fetch(FetchCallback callback) = 0;
    /// Fetches, reusing values fetched less than `cacheSeconds` ago. Calls back as above.
    virtual void Fetch(double cacheSeconds, FetchCallback callback) = 0;
    /// Makes the last fetched values the ones that reads answer. Calls back exactly once, on the
    /// main thread, on a later frame, telling whether the answered values changed.
    virtual void Activate(ActivateCallback callback) = 0;
    /// In-app defaults, answered for keys that have no activated remote value.
    virtual void SetDefaults(std::map<std::string, std::string, std::less<>> defaults) = 0;
    /// The value of a key with its source; an empty static value when the service has none.
    virtual RemoteConfigValue GetValue(std::string_view key) const = 0;
};

/// How the desktop stand-in behaves.
struct RemoteConfigServiceOptions
{
    /// A JSON object of key -> value. Strings are kept as they are, other values as their JSON text.
    std::filesystem::path file;
    /// Frames a fetch takes, like a round trip to a server (at least one).
    int fetchFrames = 3;
    /// Seconds during which a fetch with the service's own interval reuses the last fetched values.
    double minimumFetchInterval = 0.0;
    /// Every fetch fails, as if the server could not be reached.
    bool failFetch = false;
};

/// The remote-configuration service on a desktop: the "server" is a JSON file read when a fetch
/// completes. A missing, oversized or malformed file is a failed fetch; the values held stay.
/// Fetches and activations complete through `scheduler` on later frames and measure their cache
/// on `time`; both belong to the engine that owns the service. Main thread only.
class RemoteConfigService final : public IRemoteConfigService
{
public:
    static constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1024} * 1024;
    static constexpr int kMaxDepth = 64;

    RemoteConfigService(Scheduler& scheduler, const Time& time, RemoteConfigServiceOptions options);
    ~RemoteConfigService() override;
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    void Fetch(FetchCallback callback) override;
    void Fetch(double cacheSeconds, FetchCallback callback) override;
    void Activate(ActivateCallback callback) override;
    void SetDefaults(std::map<std::string, std::string, std::less<>> defaults) override;
    RemoteConfigValue GetValue(std::string_view key) const override;

    /// Makes every later fetch fail (or succeed again).
    void SetFailFetch(bool fail);
    const std::filesystem::path& File() const;

    /// Reads a values file; on failure answers nothing and says why in `error`.
    static std::optional<std::map<std::string, std::string, std::less<>>>
    ReadValuesFile(const std::filesystem::path& file, std::string& error);

private:
    struct State;
    Scheduler& _scheduler;
    const Time& _time;
    std::shared_ptr<State> _state;
};

} // namespace Platform
