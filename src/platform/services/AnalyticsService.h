#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace Platform {

/// One parameter of an analytics event: a name with a text, a whole number or a number.
struct AnalyticsParameter
{
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

/// The analytics service on a desktop: every event becomes one JSON line appended to
/// "analytics.jsonl" in the data folder:
/// {"name": "...", "parameters": [{"name": "...", "type": "string" | "int" | "double", "value": ...}],
///  "time": <seconds since 1970 UTC>}. Each line is one write, so a kill leaves at worst a cut last
/// line, which the next start removes. The file is kept under `kMaxFileBytes`: the line that would
/// pass it first moves the file to "analytics.jsonl.1" (replacing the older one). Main thread only.
class AnalyticsService final
{
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kPreviousFileName = "analytics.jsonl.1";
    static constexpr uintmax_t kMaxFileBytes = uintmax_t{4} * 1024 * 1024;

    /// Removes a cut last line left by a killed process.
    explicit AnalyticsService(std::filesystem::path dataDir, uintmax_t maxFileBytes = kMaxFileBytes);

    /// Appends the event; a failed write is logged and the game goes on.
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

    /// The JSON line of an event (without the line end).
    static std::string
    EventLine(const std::string& name, const std::vector<AnalyticsParameter>& parameters, double unixTime);

    std::filesystem::path File() const { return _dataDir / kFileName; }

    uint64_t EventsLogged() const { return _eventsLogged; }

private:
    void RemoveCutLine() const;

    std::filesystem::path _dataDir;
    uintmax_t _maxFileBytes;
    uint64_t _eventsLogged = 0;
};

} // namespace Platform
