#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Framework {

/// The game's one logger. Every line names the class that logs it: callers pass their class's
/// simple name (an empty name logs as "NoClass"). Safe from any thread.
class Log final
{
public:
    static void Notice(std::string_view className, std::string_view message);
    static void Warn(std::string_view className, std::string_view message);
    static void Error(std::string_view className, std::string_view message);

    /// The line template is filled first; then "{0}", "{1}"... in the result take `args`.
    template <typename... Args>
    static void Notice(std::string_view className, std::string_view format, const Args&... args)
    {
        NoticeFormatted(className, format, {ToText(args)...});
    }

    template <typename... Args>
    static void Warn(std::string_view className, std::string_view format, const Args&... args)
    {
        WarnFormatted(className, format, {ToText(args)...});
    }

    template <typename... Args>
    static void Error(std::string_view className, std::string_view format, const Args&... args)
    {
        ErrorFormatted(className, format, {ToText(args)...});
    }

    template <typename... Args>
    static void Event(std::string_view className, std::string_view format, const Args&... args)
    {
        EventFormatted(className, format, {ToText(args)...});
    }

    /// An exception's text, as it is, without template or class.
    static void Exception(std::string_view what);

    /// Composite formatting: "{N}" takes the N-th argument; "{{" and "}}" are literal braces.
    /// A placeholder without an argument stays as it is.
    static std::string Format(std::string_view format, std::initializer_list<std::string> args);

private:
    static void NoticeFormatted(std::string_view cls, std::string_view format, std::initializer_list<std::string> a);
    static void WarnFormatted(std::string_view cls, std::string_view format, std::initializer_list<std::string> a);
    static void ErrorFormatted(std::string_view cls, std::string_view format, std::initializer_list<std::string> a);
    static void EventFormatted(std::string_view cls, std::string_view format, std::initializer_list<std::string> a);

    template <typename T>
    static std::string ToText(const T& value)
    {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
        {
            return std::string(std::string_view(value));
        }
        else if constexpr (std::is_same_v<T, bool>)
        {
            return value ? "True" : "False";
        }
        else
        {
            std::ostringstream out;
            out.imbue(std::locale::classic());
            out << value;
            return out.str();
        }
    }
};

} // namespace Framework
