/*
 * Hands log text to the platform's sink by two routes. Plain messages go straight to LogLine with
 * their level, while those with arguments pass through Write, which has the platform build the
 * whole line and then fills the placeholders with Format. Format is also usable by itself and
 * keeps no state.
 */
#include "framework/log/Log.h"

#include "platform/core/LogSink.h"

#include <vector>

namespace Framework {

using Platform::ELogLevel;

void Log::Notice(std::string_view className, std::string_view message)
{
    Platform::LogLine(ELogLevel::Notice, className, message);
}

void Log::Warn(std::string_view className, std::string_view message)
{
    Platform::LogLine(ELogLevel::Warning, className, message);
}

void Log::Error(std::string_view className, std::string_view message)
{
    Platform::LogLine(ELogLevel::Error, className, message);
}

void Log::Exception(std::string_view what)
{
    Platform::WriteLogLine(Platform::ELogSeverity::Exception, what);
}

// Works in one pass from left to right and never rescans what it inserts, so an argument whose
// text is "{1}" comes out unchanged.
std::string Log::Format(std::string_view format, std::initializer_list<std::string> args)
{
    // Pointers give access by index without copying the strings, which live in `args` until the
    // call returns.
    std::vector<const std::string*> list;
    for (const auto& arg : args)
    {
        list.push_back(&arg);
    }
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); i++)
    {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" yields the literal "{0}"
        // rather than an argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{')
        {
            out.push_back('{');
            i++;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}')
        {
            out.push_back('}');
            i++;
            continue;
        }
        if (c == '{')
        {
            size_t end = format.find('}', i);
            // An empty "{}" or a brace that is never closed is not a placeholder and is copied as
            // text.
            if (end != std::string_view::npos && end > i + 1)
            {
                std::string_view digits = format.substr(i + 1, end - i - 1);
                // Longer numbers are refused, so "{0001}" stays as written even when argument 1
                // exists.
                bool numeric = digits.size() <= 3;
                size_t index = 0;
                for (char d : digits)
                {
                    if (d < '0' || d > '9')
                    {
                        numeric = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(d - '0');
                }
                if (numeric && index < list.size())
                {
                    out.append(*list[index]);
                    // Stops on the closing brace; the loop's own increment then steps past it.
                    i = end;
                    continue;
                }
            }
        }
        // Only the brace itself is copied when a placeholder fails, and scanning resumes right
        // behind it: "{x{0}" still fills its inner "{0}".
        out.push_back(c);
    }
    return out;
}

namespace {
void Write(ELogLevel level, std::string_view cls, std::string_view format, std::initializer_list<std::string> a)
{
    // The template first, then the caller's placeholders: a class name or message that
    // holds braces is therefore formatted too, exactly as the line reaches the sink.
    std::string line = Platform::FormatLogLine(level, cls, format);
    // Notice and Event both keep this severity; just warnings and errors are raised above it.
    Platform::ELogSeverity severity = Platform::ELogSeverity::Info;
    if (level == ELogLevel::Warning)
    {
        severity = Platform::ELogSeverity::Warning;
    }
    else if (level == ELogLevel::Error)
    {
        severity = Platform::ELogSeverity::Error;
    }
    Platform::WriteLogLine(severity, Log::Format(line, a));
}
} // namespace

void Log::NoticeFormatted(std::string_view cls, std::string_view format, std::initializer_list<std::string> a)
{
    Write(ELogLevel::Notice, cls, format, a);
}

void Log::WarnFormatted(std::string_view cls, std::string_view format, std::initializer_list<std::string> a)
{
    Write(ELogLevel::Warning, cls, format, a);
}

void Log::ErrorFormatted(std::string_view cls, std::string_view format, std::initializer_list<std::string> a)
{
    Write(ELogLevel::Error, cls, format, a);
}

// Events have no plain overload, so even one without arguments runs through Format and has its
// doubled braces reduced.
void Log::EventFormatted(std::string_view cls, std::string_view format, std::initializer_list<std::string> a)
{
    Write(ELogLevel::Event, cls, format, a);
}

} // namespace Framework
