#include "platform/services/AnalyticsService.h"

#include "platform/core/LogSink.h"
#include "platform/services/IServiceHost.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "AnalyticsService";
}

AnalyticsService::AnalyticsService(std::filesystem::path dataDir)
    : _dataDir(std::move(dataDir))
{ }

std::string
AnalyticsService::EventLine(const std::string& name, const std::vector<AnalyticsParameter>& parameters, double unixTime)
{
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["name"] = name;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& parameter : parameters)
    {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["name"] = parameter.name;
        if (const auto* text = std::get_if<std::string>(&parameter.value))
        {
            entry["type"] = "string";
            entry["value"] = *text;
        }
        else if (const auto* whole = std::get_if<int64_t>(&parameter.value))
        {
            entry["type"] = "int";
            entry["value"] = *whole;
        }
        else
        {
            const double number = std::get<double>(parameter.value);
            entry["type"] = "double";
            // JSON has no infinities or NaN: they are written as null.
            entry["value"] = std::isfinite(number) ? nlohmann::ordered_json(number) : nlohmann::ordered_json();
        }
        list.push_back(std::move(entry));
    }
    line["parameters"] = std::move(list);
    line["time"] = unixTime;
    // Text that is not UTF-8 is written with replacement characters rather than failing.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters)
{
    const double now = IServiceHost::HasCurrent() ? ServiceHost().WallClock().UtcNowUnixSeconds() : 0.0;
    const std::string line = EventLine(name, parameters, now) + "\n";
    _eventsLogged++;
    if (_dataDir.empty())
    {
        return;
    }
    // One write of the whole line in append mode, so that a line is never torn by another writer.
    const int fd = ::open(File().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        LogLine(ELogLevel::Warning, kLogClass, "Cannot open " + File().string() + " to log an event");
        return;
    }
    const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
    if (written != static_cast<ssize_t>(line.size()))
    {
        LogLine(ELogLevel::Warning, kLogClass, "Cannot write an event to " + File().string());
    }
}

} // namespace Platform
