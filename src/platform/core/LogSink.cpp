/*
 * Builds log lines and passes them to one process-wide sink. LogLine turns the level into a
 * severity, lets FormatLogLine build the text and hands both to WriteLogLine, which picks the
 * installed sink or the stderr one. The sink pointer is atomic, so it can be swapped while other
 * threads log.
 */
#include "platform/core/LogSink.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Platform {

namespace {
StderrLogSink s_stderrSink;
std::atomic<ILogSink*> s_sink{nullptr};
std::mutex s_stderrMutex;
} // namespace

void StderrLogSink::Write(ELogSeverity /*severity*/, std::string_view line)
{
    // The lock spans the text and its newline, so lines from two threads do not mix.
    std::lock_guard lock(s_stderrMutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void WriteLogLine(ELogSeverity severity, std::string_view line)
{
    // One load serves both the null test and the call. A line already past it still reaches the
    // old sink after SetLogSink has returned.
    ILogSink* sink = s_sink.load();
    (sink != nullptr ? sink : &s_stderrSink)->Write(severity, line);
}

std::string FormatLogLine(ELogLevel level, std::string_view className, std::string_view message)
{
    std::string_view tag = "NOTICE";
    switch (level)
    {
        case ELogLevel::Notice:
            tag = "NOTICE";
            break;
        case ELogLevel::Warning:
            tag = "WARN";
            break;
        case ELogLevel::Error:
            tag = "ERROR";
            break;
        case ELogLevel::Event:
            tag = "EVENT";
            break;
    }
    if (className.empty())
    {
        className = "NoClass";
    }
    std::string line;
    line.reserve(tag.size() + className.size() + message.size() + 6);
    line.append("[").append(tag).append("][").append(className).append("] ").append(message);
    return line;
}

void LogLine(ELogLevel level, std::string_view className, std::string_view message)
{
    // Notice and Event both stay Info; only the tag in the text tells them apart.
    ELogSeverity severity = ELogSeverity::Info;
    if (level == ELogLevel::Warning)
    {
        severity = ELogSeverity::Warning;
    }
    else if (level == ELogLevel::Error)
    {
        severity = ELogSeverity::Error;
    }
    WriteLogLine(severity, FormatLogLine(level, className, message));
}

ILogSink* SetLogSink(ILogSink* sink)
{
    return s_sink.exchange(sink);
}

} // namespace Platform
