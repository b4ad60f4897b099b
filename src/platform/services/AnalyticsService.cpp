/*
 * Turns analytics events into JSON lines and appends them to a file in the data folder. The
 * constructor repairs the file's tail once, before any event is added. After that `LogEvent`
 * builds a line through `EventLine`, moves the file aside if the line would take it past the
 * limit, and appends the line. The file is opened and closed for each event, so no descriptor is
 * held between calls. With an empty data folder the disk is not touched and events are just
 * counted.
 */
#include "platform/services/AnalyticsService.h"

#include "platform/core/LogSink.h"
#include "platform/services/IServiceHost.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "AnalyticsService";
}

AnalyticsService::AnalyticsService(std::filesystem::path dataDir, uintmax_t maxFileBytes)
    : _dataDir(std::move(dataDir))
    , _maxFileBytes(maxFileBytes)
{
    // With an empty folder `File()` would be a bare name in the working directory, so no file is
    // looked at.
    if (!_dataDir.empty())
    {
        RemoveCutLine();
    }
}

// Cuts the file after its last line end. For example, the six bytes `{a}\n{b` have their last line
// end at index 3, so `keep` becomes 4 and `{b` goes.
void AnalyticsService::RemoveCutLine() const
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(File(), error);
    // Besides having nothing to cut, an empty file would make the first read below start at offset
    // -1.
    if (error || size == 0)
    {
        return;
    }
    const int fd = ::open(File().c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
    {
        return;
    }
    // Back from the end to the last line end; a file that ends with one is whole.
    char last = 0;
    off_t keep = static_cast<off_t>(size);
    if (::pread(fd, &last, 1, keep - 1) == 1 && last != '\n')
    {
        constexpr off_t kChunk = 4096;
        std::vector<char> buffer(static_cast<size_t>(kChunk));
        // Stays 0 if the file has no line end at all: then the cut line is all it holds, and the
        // file is emptied.
        keep = 0;
        // Walks backwards in chunks, so that just the tail is read in the usual case. A file of
        // 10000 bytes is searched as 5904 to 10000, then 1808 to 5904, then 0 to 1808.
        for (off_t end = static_cast<off_t>(size); end > 0;)
        {
            const off_t start = std::max<off_t>(0, end - kChunk);
            const ssize_t got = ::pread(fd, buffer.data(), static_cast<size_t>(end - start), start);
            if (got <= 0)
            {
                break;
            }
            const auto* found = static_cast<const char*>(::memrchr(buffer.data(), '\n', static_cast<size_t>(got)));
            if (found != nullptr)
            {
                // The 1 keeps the line end itself, so the next event starts on a fresh line.
                keep = start + (found - buffer.data()) + 1;
                break;
            }
            end = start;
        }
        if (::ftruncate(fd, keep) == 0)
        {
            LogLine(ELogLevel::Warning, kLogClass, "A cut last event line of " + File().string() + " was removed");
        }
    }
    ::close(fd);
}

std::string
AnalyticsService::EventLine(const std::string& name, const std::vector<AnalyticsParameter>& parameters, double unixTime)
{
    // The ordered variant keeps keys in the order they are added; the plain JSON type would sort
    // them by name.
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
            // The text and whole-number cases are handled above, so the variant holds a double
            // here.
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
    // Without a service host there is no clock to ask, and the event carries time 0.
    const double now = IServiceHost::HasCurrent() ? ServiceHost().WallClock().UtcNowUnixSeconds() : 0.0;
    const std::string line = EventLine(name, parameters, now) + "\n";
    // Counted before any file work, so the count includes events that could not be written.
    _eventsLogged++;
    if (_dataDir.empty())
    {
        return;
    }
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(File(), error);
    // A missing file sets `error` and skips the move. With a limit of 100, a file of 90 bytes
    // still takes a line of 10, while a line of 11 moves it aside first.
    if (!error && size + line.size() > _maxFileBytes)
    {
        // The open below creates a new file after a successful move; if the move fails, the line
        // still goes into the old one.
        std::filesystem::rename(File(), _dataDir / kPreviousFileName, error);
        if (error)
        {
            LogLine(ELogLevel::Warning, kLogClass, "Cannot move " + File().string() + " aside: " + error.message());
        }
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
