#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Platform {

/// The engine's log severities.
enum class ELogSeverity : int
{
    Info = 0,
    Warning = 1,
    Error = 2,
    Exception = 3,
};

/// The four line kinds of the game's log.
enum class ELogLevel : int
{
    Notice = 0,
    Warning = 1,
    Error = 2,
    Event = 3,
};

/// "[NOTICE][{cls}] {message}" and its siblings.
std::string FormatLogLine(ELogLevel level, std::string_view className, std::string_view message);

/// Formats and writes one line; the engine layer logs through this.
void LogLine(ELogLevel level, std::string_view className, std::string_view message);

/// Where log lines end up. Implementations must accept lines from any thread.
class ILogSink
{
public:
    virtual ~ILogSink() = default;
    virtual void Write(ELogSeverity severity, std::string_view line) = 0;
};

/// Writes every line to stderr.
class StderrLogSink final : public ILogSink
{
public:
    void Write(ELogSeverity severity, std::string_view line) override;
};

/// Sends a line to the installed sink (stderr by default). Safe from any thread.
void WriteLogLine(ELogSeverity severity, std::string_view line);

/// Installs a sink and returns the previous one; nullptr restores stderr. The caller keeps the
/// sink alive while it is installed.
ILogSink* SetLogSink(ILogSink* sink);

} // namespace Platform
