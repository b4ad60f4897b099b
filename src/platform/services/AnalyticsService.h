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
///  "time": <seconds since 1970 UTC>}. Main thread only.
class AnalyticsService final
{
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit AnalyticsService(std::filesystem::path dataDir);

    /// Appends the event; a failed write is logged and the game goes on.
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

    /// The JSON line of an event (without the line end).
    static std::string
    EventLine(const std::string& name, const std::vector<AnalyticsParameter>& parameters, double unixTime);

    std::filesystem::path File() const { return _dataDir / kFileName; }

    uint64_t EventsLogged() const { return _eventsLogged; }

private:
    std::filesystem::path _dataDir;
    uint64_t _eventsLogged = 0;
};

} // namespace Platform
