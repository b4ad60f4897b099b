/*
 * Keeps three maps of text values in one shared state: defaults, fetched and active. A fetch waits
 * some frames and then reads the JSON file into the fetched map; a later activation copies that
 * map to the active one. Reads by key look in the active map first and then in the defaults, so a
 * fetch alone changes no answer. The typed reads parse the stored text each time they are called.
 */
#include "platform/services/RemoteConfigService.h"

#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/FieldReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "RemoteConfigService";

using ValueMap = std::map<std::string, std::string, std::less<>>;

// The whole text must be the number: "1.5x" fails because parsing stops before the end, and a
// leading space or plus sign fails too. "inf" and "nan" do parse, so the finite check turns them
// away.
std::optional<double> ParseDouble(std::string_view text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}
} // namespace

std::string_view RemoteValueSourceName(ERemoteValueSource source)
{
    switch (source)
    {
        case ERemoteValueSource::Static:
            return "Static";
        case ERemoteValueSource::Remote:
            return "Remote";
        case ERemoteValueSource::Default:
            return "Default";
    }
    return "Unknown";
}

RemoteConfigValue::RemoteConfigValue(std::string text, ERemoteValueSource source)
    : _text(std::move(text))
    , _source(source)
{ }

std::vector<uint8_t> RemoteConfigValue::AsBytes() const
{
    return std::vector<uint8_t>(_text.begin(), _text.end());
}

std::optional<bool> RemoteConfigValue::AsBool() const
{
    // Only ASCII letters are lowered, independent of the locale: "TRUE" reads as true, while "yes"
    // holds no boolean.
    std::string lower = _text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    if (lower == "true" || lower == "1")
    {
        return true;
    }
    if (lower == "false" || lower == "0")
    {
        return false;
    }
    return std::nullopt;
}

std::optional<int64_t> RemoteConfigValue::AsLong() const
{
    int64_t value = 0;
    const char* end = _text.data() + _text.size();
    // Whole numbers are tried as integers first, since a double would lose digits:
    // 9007199254740993 would come back as 9007199254740992.
    auto [ptr, ec] = std::from_chars(_text.data(), end, value);
    if (!_text.empty() && ec == std::errc() && ptr == end)
    {
        return value;
    }
    // "3.0" and "1e3" are whole numbers too; anything beyond 64 bits is not.
    auto number = ParseDouble(_text);
    // This is 2 to the power of 63, one past the largest int64_t. The lower bound itself fits and
    // is allowed, the upper one is not: "9223372036854775808" overflows the integer parse, becomes
    // exactly this double and is refused. The range test must precede the cast, which is undefined
    // for values out of range.
    constexpr double kLimit = 9223372036854775808.0;
    if (!number || std::floor(*number) != *number || *number < -kLimit || *number >= kLimit)
    {
        return std::nullopt;
    }
    return static_cast<int64_t>(*number);
}

std::optional<double> RemoteConfigValue::AsDouble() const
{
    return ParseDouble(_text);
}

// Held apart from the service so that scheduled calls can share it. The options live here too, so
// SetFailFetch also affects a fetch that was started but has not completed.
struct RemoteConfigService::State
{
    RemoteConfigServiceOptions options;
    ValueMap defaults;
    ValueMap active;
    ValueMap fetched;
    bool hasFetched = false;
    std::optional<double> lastFetchTime;

    // The failure switch is tested before the cache, so a forced failure wins even over fresh
    // values. Only a successful read of the file replaces `fetched` and `lastFetchTime`; a failed
    // one leaves the earlier values and their age alone.
    RemoteFetchResult CompleteFetch(double cacheSeconds, double now)
    {
        if (options.failFetch)
        {
            LogLine(ELogLevel::Warning, kLogClass, "Fetch failed: the service is set to fail");
            return {false, "the service is set to fail"};
        }
        // With 60 cache seconds and a last read at 100, a fetch at 130 is answered from memory and
        // one at 160 reads the file again. Zero cache seconds make the fetch read the file.
        if (lastFetchTime && now - *lastFetchTime < cacheSeconds)
        {
            LogLine(ELogLevel::Notice, kLogClass, "Fetch answered from the values fetched before");
            // An earlier Activate may have cleared this flag. Its copy left `fetched` intact, so
            // the next Activate can compare and apply the same values again.
            hasFetched = true;
            return {true, {}};
        }
        std::error_code ec;
        if (!std::filesystem::exists(options.file, ec))
        {
            std::string error = "no remote configuration at " + options.file.string();
            LogLine(ELogLevel::Warning, kLogClass, "Fetch failed: " + error);
            return {false, error};
        }
        std::string error;
        auto values = ReadValuesFile(options.file, error);
        if (!values)
        {
            LogLine(ELogLevel::Error, kLogClass, "Fetch failed: " + error);
            return {false, error};
        }
        LogLine(
            ELogLevel::Notice,
            kLogClass,
            "Fetched " + std::to_string(values->size()) + " values from " + options.file.string());
        fetched = std::move(*values);
        hasFetched = true;
        lastFetchTime = now;
        return {true, {}};
    }
};

RemoteConfigService::RemoteConfigService(Scheduler& scheduler, const Time& time, RemoteConfigServiceOptions options)
    : _scheduler(scheduler)
    , _time(time)
    , _state(std::make_shared<State>())
{
    _state->options = std::move(options);
}

RemoteConfigService::~RemoteConfigService() = default;

void RemoteConfigService::Fetch(FetchCallback callback)
{
    Fetch(_state->options.minimumFetchInterval, std::move(callback));
}

void RemoteConfigService::Fetch(double cacheSeconds, FetchCallback callback)
{
    // An interval that is negative, infinite or not a number means no reuse of earlier values.
    if (!std::isfinite(cacheSeconds) || cacheSeconds < 0.0)
    {
        cacheSeconds = 0.0;
    }
    // The scheduled call holds the state, so a fetch completes (and calls back) even when this
    // service is replaced meanwhile.
    auto state = _state;
    // The scheduler calls a copy of the function each frame, so the count lives outside it.
    auto framesLeft = std::make_shared<int>(std::max(1, state->options.fetchFrames));
    // The scheduler and the time belong to the same engine, so they outlive every call it makes.
    const Time* time = &_time;
    // Returning true asks for another frame and false ends the schedule. With three frames the
    // count goes 3, 2, 1, 0 and the third call completes the fetch. The file and the clock are
    // read at that moment, not when the fetch was requested.
    _scheduler.EveryFrame([state, framesLeft, cacheSeconds, time, callback = std::move(callback)]() {
        if (--*framesLeft > 0)
        {
            return true;
        }
        RemoteFetchResult result = state->CompleteFetch(cacheSeconds, time->RealtimeSinceStartup());
        if (callback)
        {
            callback(result);
        }
        return false;
    });
}

// An activation that runs while a fetch is still waiting sees only what was fetched before it, so
// callers should activate from the fetch callback.
void RemoteConfigService::Activate(ActivateCallback callback)
{
    auto state = _state;
    _scheduler.NextFrame([state, callback = std::move(callback)]() {
        bool changed = false;
        if (state->hasFetched)
        {
            // Compared before the assignment overwrites the old values. The map is copied, not
            // moved, because a cached fetch relies on it later. With no new fetch in between, a
            // second activation reports false.
            changed = state->active != state->fetched;
            state->active = state->fetched;
            state->hasFetched = false;
            LogLine(ELogLevel::Notice, kLogClass, "Activated " + std::to_string(state->active.size()) + " values");
        }
        if (callback)
        {
            callback(changed);
        }
    });
}

// Replaces the whole set; defaults from an earlier call are not merged in.
void RemoteConfigService::SetDefaults(std::map<std::string, std::string, std::less<>> defaults)
{
    _state->defaults = std::move(defaults);
}

// An activated value wins even when its text is empty. The maps' transparent comparison lets a
// string_view be looked up without building a string.
RemoteConfigValue RemoteConfigService::GetValue(std::string_view key) const
{
    if (auto it = _state->active.find(key); it != _state->active.end())
    {
        return {it->second, ERemoteValueSource::Remote};
    }
    if (auto it = _state->defaults.find(key); it != _state->defaults.end())
    {
        return {it->second, ERemoteValueSource::Default};
    }
    return {{}, ERemoteValueSource::Static};
}

void RemoteConfigService::SetFailFetch(bool fail)
{
    _state->options.failFetch = fail;
}

const std::filesystem::path& RemoteConfigService::File() const
{
    return _state->options.file;
}

std::optional<ValueMap> RemoteConfigService::ReadValuesFile(const std::filesystem::path& file, std::string& error)
{
    std::vector<uint8_t> bytes;
    switch (AtomicFile::Read(file, kMaxFileSize, bytes, error, AtomicFile::ELinks::Follow))
    {
        case AtomicFile::EReadResult::Missing:
            error = "cannot read " + file.string() + ": no such file";
            return std::nullopt;
        case AtomicFile::EReadResult::Failed:
            return std::nullopt;
        case AtomicFile::EReadResult::Read:
            break;
    }
    const std::string text(bytes.begin(), bytes.end());
    // Measured on the raw text, so a document that nests too deep never reaches the parser.
    if (JsonDocument::NestingDepth(text) > kMaxDepth)
    {
        error = file.string() + " nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // No exceptions: invalid text (numbers beyond a double included) comes back discarded.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded())
    {
        error = file.string() + " is not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object())
    {
        error = file.string() + " does not hold a JSON object of keys and values";
        return std::nullopt;
    }
    ValueMap values;
    for (auto it = document.begin(); it != document.end(); ++it)
    {
        const auto& value = it.value();
        // Once the values are activated, a key left out here is answered from its default, if it
        // has one.
        if (value.is_null())
        {
            LogLine(ELogLevel::Warning, kLogClass, "The value of '" + it.key() + "' is null; the key is left out");
            continue;
        }
        // Other values become compact JSON text that the typed reads can parse: true gives "true"
        // and 3 gives "3". The replace handler substitutes invalid UTF-8 where dump would
        // otherwise throw.
        values[it.key()] = value.is_string() ? value.get<std::string>()
                                             : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return values;
}

} // namespace Platform
