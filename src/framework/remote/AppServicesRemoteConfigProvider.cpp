/*
 * Turns the platform service's values into typed answers and brings fetched values into force for
 * the game. A fetch races a timer: both share one attempt record, and whichever ends first runs
 * the callback, normally after activation. Reads pass through one template that looks at where the
 * value came from, then converts it, then settles on the value, the caller's default or zero. The
 * settings loaded from the asset decide how long the timer runs and which form of the service's
 * fetch is used.
 */
#include "framework/remote/AppServicesRemoteConfigProvider.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/services/RemoteConfigService.h"

#include <cmath>
#include <limits>
#include <memory>

namespace Framework {

namespace {
constexpr std::string_view kLogClass = "AppServicesRemoteConfigProvider";
/// Remote text quoted in an error is cut to this length.
constexpr size_t kQuotedTextLength = 64;

// Declared without a body, so a read of a type that has no specialisation below fails to link
// instead of converting in some default way.
template <typename T>
std::optional<T> Convert(const Platform::RemoteConfigValue& value);

template <>
std::optional<std::vector<uint8_t>> Convert(const Platform::RemoteConfigValue& value)
{
    return value.AsBytes();
}

template <>
std::optional<std::string> Convert(const Platform::RemoteConfigValue& value)
{
    return value.Text();
}

template <>
std::optional<bool> Convert(const Platform::RemoteConfigValue& value)
{
    return value.AsBool();
}

template <>
std::optional<int64_t> Convert(const Platform::RemoteConfigValue& value)
{
    return value.AsLong();
}

template <>
std::optional<int> Convert(const Platform::RemoteConfigValue& value)
{
    // Narrowing a value beyond 32 bits would give a number the designer never wrote.
    auto number = value.AsLong();
    // 3000000000 fits the 64-bit read but is above 2147483647, so it answers nothing and the
    // caller's default or zero is used.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
    {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

template <>
std::optional<double> Convert(const Platform::RemoteConfigValue& value)
{
    return value.AsDouble();
}

template <>
std::optional<float> Convert(const Platform::RemoteConfigValue& value)
{
    auto number = value.AsDouble();
    // The range is tested while the number is still a double: 1e39 is a valid double but beyond
    // the largest float, about 3.4e38, and converting it would be undefined.
    if (!number || std::fabs(*number) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        return std::nullopt;
    }
    return static_cast<float>(*number);
}

// Completes the "is not ..." part of the conversion error in `ReadValue`. Text needs no label of
// its own because its conversion always gives a value.
template <typename T>
std::string_view TypeLabel()
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return "a boolean";
    }
    else if constexpr (std::is_same_v<T, int>)
    {
        return "a 32-bit whole number";
    }
    else if constexpr (std::is_same_v<T, int64_t>)
    {
        return "a 64-bit whole number";
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        return "a number in float range";
    }
    else
    {
        return "a finite number";
    }
}

/// One fetch: its callback runs once, whichever of completion and timeout comes first.
struct FetchAttempt
{
    // Moved out by `Finish`, so whatever it captured is not held by a timer or service closure
    // that outlives the attempt.
    Callback callback;
    Platform::ScheduleHandle timeout;
    bool done = false;
};

// The single exit of a fetch, reached from the timer and from activation. The second arrival finds
// `done` set and leaves without calling back.
void Finish(const std::shared_ptr<FetchAttempt>& attempt)
{
    if (attempt->done)
    {
        return;
    }
    // Set before the callback runs, so anything the callback sets off that leads back here returns
    // at once.
    attempt->done = true;
    // A late answer may arrive while no engine exists; there is then no scheduler to cancel the
    // timer on, but the callback still runs.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(attempt->timeout);
    }
    Callback callback = std::move(attempt->callback);
    if (callback)
    {
        callback();
    }
}
} // namespace

void AppServicesRemoteConfigProvider::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_useDefaultCacheDuration", _useDefaultCacheDuration);
    // Read into a local first, so that a refused value leaves the field as it was. With 60 held, a
    // record saying -5 logs an error and 60 stays.
    int cacheDuration = _cacheDuration;
    if (fields.Read("_cacheDuration", cacheDuration))
    {
        if (cacheDuration < 0)
        {
            fields.Error("field '_cacheDuration' should not be negative");
        }
        else
        {
            _cacheDuration = cacheDuration;
        }
    }
    double timeout = _fetchTimeout;
    if (fields.Read("_fetchTimeout", timeout))
    {
        if (timeout <= 0.0)
        {
            fields.Error("field '_fetchTimeout' should be a positive number of seconds");
        }
        else
        {
            _fetchTimeout = timeout;
        }
    }
}

void AppServicesRemoteConfigProvider::SetFetchTimeout(double seconds)
{
    // NaN, infinity, zero and negative numbers are ignored without a log, and the earlier timeout
    // stays. An infinite wait would let a silent service hold up the callback for good.
    if (std::isfinite(seconds) && seconds > 0.0)
    {
        _fetchTimeout = seconds;
    }
}

void AppServicesRemoteConfigProvider::FetchConfig(Callback callback)
{
    // Nothing below refers to this asset, so a fetch still ends (and calls back) if the asset is
    // unloaded meanwhile.
    auto attempt = std::make_shared<FetchAttempt>();
    attempt->callback = std::move(callback);
    const double timeout = _fetchTimeout;
    // The timer is armed before the service is asked, so `Finish` has a handle to cancel however
    // early the answer comes. It also covers activation: if the fetch succeeds but activation
    // hangs, this still ends the attempt.
    attempt->timeout = Platform::Engine::Current().GetScheduler().Delay(
        timeout,
        [attempt, timeout]() {
            if (attempt->done)
            {
                return;
            }
            Log::Error(kLogClass, "Config fetch did not complete within {0} s; going on with the values held", timeout);
            Finish(attempt);
        },
        nullptr,
        Platform::ETimeKind::Real);

    auto onFetched = [attempt](const Platform::RemoteFetchResult& result) {
        if (attempt->done)
        {
            // Too late for this start-up: the values stay fetched for the next activation.
            return;
        }
        // Success and failure differ only in the log line. Both go on to activation, and the
        // callback is not told which of the two happened.
        if (result.ok)
        {
            Log::Notice(kLogClass, "Config fetched");
        }
        else
        {
            Log::Warn(kLogClass, "Config fetch failed (" + result.error + "); going on with the values held");
        }
        // Reads answer activated values only, so the chain goes on once they are activated.
        Platform::Engine::Current().RemoteConfig().Activate([attempt](bool /*changed*/) { Finish(attempt); });
    };
    auto& service = Platform::Engine::Current().RemoteConfig();
    // The held cache duration counts only when the default is switched off; with the initial
    // settings, changing `_cacheDuration` alone has no effect on the fetch.
    if (_useDefaultCacheDuration)
    {
        service.Fetch(std::move(onFetched));
    }
    else
    {
        service.Fetch(static_cast<double>(_cacheDuration), std::move(onFetched));
    }
}

// Shared body of the typed reads. A null `fallback` means the caller gave no default, which is
// different from a default of zero: it decides whether values that did not come from the server
// may be answered.
template <typename T>
T AppServicesRemoteConfigProvider::ReadValue(std::string_view key, const T* fallback) const
{
    const Platform::RemoteConfigValue value = Platform::Engine::Current().RemoteConfig().GetValue(key);
    Log::Notice(
        kLogClass, std::string(key) + " got as " + std::string(Platform::RemoteValueSourceName(value.Source())));
    // With a default given, just a server value can replace it. A value from any other source,
    // even a usable one, gives way to the caller's default, and no conversion is tried.
    if (fallback != nullptr && value.Source() != Platform::ERemoteValueSource::Remote)
    {
        return *fallback;
    }
    // Reached without a default only. A static value answers zero or empty here, before
    // conversion, so an absent key is not reported as a malformed one.
    if (value.Source() == Platform::ERemoteValueSource::Static)
    {
        return T{};
    }
    auto converted = Convert<T>(value);
    if (!converted)
    {
        std::string text = value.Text().substr(0, kQuotedTextLength);
        // The dots mark a cut: a text of 100 characters is logged as its first 64 followed by
        // "...", while one of exactly 64 is logged whole.
        if (value.Text().size() > kQuotedTextLength)
        {
            text += "...";
        }
        Log::Error(
            kLogClass,
            "The remote value of '" + std::string(key) + "' (\"" + text + "\") is not " + std::string(TypeLabel<T>())
                + "; " + (fallback != nullptr ? "the default stays" : "answering zero"));
        return fallback != nullptr ? *fallback : T{};
    }
    return *converted;
}

// The reads without a default pass null, so the type has to be named: there is no argument to
// deduce it from.
std::vector<uint8_t> AppServicesRemoteConfigProvider::GetByteArrayValue(std::string_view key) const
{
    return ReadValue<std::vector<uint8_t>>(key, nullptr);
}

std::string AppServicesRemoteConfigProvider::GetStringValue(std::string_view key) const
{
    return ReadValue<std::string>(key, nullptr);
}

bool AppServicesRemoteConfigProvider::GetBooleanValue(std::string_view key) const
{
    return ReadValue<bool>(key, nullptr);
}

int AppServicesRemoteConfigProvider::GetIntegerValue(std::string_view key) const
{
    return ReadValue<int>(key, nullptr);
}

int64_t AppServicesRemoteConfigProvider::GetLongValue(std::string_view key) const
{
    return ReadValue<int64_t>(key, nullptr);
}

float AppServicesRemoteConfigProvider::GetFloatValue(std::string_view key) const
{
    return ReadValue<float>(key, nullptr);
}

double AppServicesRemoteConfigProvider::GetDoubleValue(std::string_view key) const
{
    return ReadValue<double>(key, nullptr);
}

// The reads with a default pass its address, which also fixes the type. The pointer is used only
// during the call and the answer is returned by value, so a temporary default is fine.
std::vector<uint8_t>
AppServicesRemoteConfigProvider::GetByteArrayValue(std::string_view key, const std::vector<uint8_t>& fallback) const
{
    return ReadValue(key, &fallback);
}

std::string AppServicesRemoteConfigProvider::GetStringValue(std::string_view key, const std::string& fallback) const
{
    return ReadValue(key, &fallback);
}

bool AppServicesRemoteConfigProvider::GetBooleanValue(std::string_view key, bool fallback) const
{
    return ReadValue(key, &fallback);
}

int AppServicesRemoteConfigProvider::GetIntegerValue(std::string_view key, int fallback) const
{
    return ReadValue(key, &fallback);
}

int64_t AppServicesRemoteConfigProvider::GetLongValue(std::string_view key, int64_t fallback) const
{
    return ReadValue(key, &fallback);
}

float AppServicesRemoteConfigProvider::GetFloatValue(std::string_view key, float fallback) const
{
    return ReadValue(key, &fallback);
}

double AppServicesRemoteConfigProvider::GetDoubleValue(std::string_view key, double fallback) const
{
    return ReadValue(key, &fallback);
}

} // namespace Framework
