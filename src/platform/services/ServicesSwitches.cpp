/*
 * Turns a JSON text of switches into a ServicesSwitches value that is complete whatever the input
 * was. ReadFile checks and loads the file and hands its text to Parse, which starts from the
 * struct's defaults and overwrites a field only when its key holds an acceptable value. Problems
 * go to the log as warnings rather than to the caller, so one bad key costs only itself, while a
 * text that is not a JSON object leaves all the defaults in place. No state is kept between calls.
 */
#include "platform/services/ServicesSwitches.h"

#include "platform/core/LogSink.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "ServicesSwitches";

void Warn(std::string_view source, const std::string& message)
{
    LogLine(ELogLevel::Warning, kLogClass, std::string(source) + ": " + message);
}

// `out` must already hold the default, since a missing key or a wrong type leaves it untouched.
// Only JSON true and false count, so 1 or "true" is refused with a warning.
void ReadBool(const nlohmann::json& root, const char* key, bool& out, std::string_view source)
{
    auto it = root.find(key);
    if (it == root.end())
    {
        return;
    }
    if (!it->is_boolean())
    {
        Warn(source, std::string("\"") + key + "\" should be true or false; the default is kept");
        return;
    }
    out = it->get<bool>();
}

// Whole and fractional JSON numbers are both taken, so 2 reads as 2.0. A value out of range is
// dropped, not clamped: 4000 leaves the default in `out`, while 0 and 3600 themselves pass.
void ReadDelay(const nlohmann::json& root, const char* key, double& out, std::string_view source)
{
    auto it = root.find(key);
    if (it == root.end())
    {
        return;
    }
    if (!it->is_number())
    {
        Warn(source, std::string("\"") + key + "\" should be a number of seconds; the default is kept");
        return;
    }
    const double value = it->get<double>();
    // NaN fails both comparisons.
    if (!(value >= 0.0 && value <= ServicesSwitches::kMaxDelay))
    {
        Warn(source, std::string("\"") + key + "\" should be from 0 to 3600 seconds; the default is kept");
        return;
    }
    out = value;
}
} // namespace

ServicesSwitches ServicesSwitches::ReadFile(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
    {
        return ServicesSwitches{};
    }
    const std::string source = file.string();
    const auto size = std::filesystem::file_size(file, ec);
    // The error from file_size has to be tested first, because is_regular_file reports through the
    // same `ec` and overwrites it.
    if (ec || !std::filesystem::is_regular_file(file, ec))
    {
        Warn(source, "cannot be read; the services work normally");
        return ServicesSwitches{};
    }
    // Tested before the buffer is allocated, so a huge file cannot make this claim more than
    // kMaxFileBytes of memory.
    if (size > kMaxFileBytes)
    {
        Warn(source, "is too large to be a services file; the services work normally");
        return ServicesSwitches{};
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A read that ends before `size` bytes, as when the file shrank after it was measured, sets
    // the stream's fail bit, so half a text never reaches Parse.
    if (!in)
    {
        Warn(source, "cannot be read; the services work normally");
        return ServicesSwitches{};
    }
    return Parse(text, source);
}

ServicesSwitches ServicesSwitches::Parse(std::string_view text, std::string_view source)
{
    ServicesSwitches switches;
    // Tested here too because Parse can be called directly with a text that did not come through
    // ReadFile.
    if (text.size() > kMaxFileBytes)
    {
        Warn(source, "is too large to be a services file; the services work normally");
        return switches;
    }
    // The last argument turns exceptions off: a syntax error gives a discarded value, which the
    // next test catches together with arrays and bare values.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        Warn(source, "is not a JSON object of switches; the services work normally");
        return switches;
    }
    ReadBool(root, "network", switches.network, source);
    ReadBool(root, "appServicesAvailable", switches.appServicesAvailable, source);
    ReadBool(root, "adFill", switches.adFill, source);
    ReadBool(root, "adShowFails", switches.adShowFails, source);
    ReadDelay(root, "signInDelay", switches.signInDelay, source);
    ReadDelay(root, "adLoadDelay", switches.adLoadDelay, source);
    ReadDelay(root, "adDuration", switches.adDuration, source);
    // This field is optional, and unset means the question has no answer yet. ReadBool works on a
    // plain bool, so the value is read here instead.
    if (auto it = root.find("adConsent"); it != root.end())
    {
        if (it->is_boolean())
        {
            switches.adConsent = it->get<bool>();
        }
        else
        {
            Warn(source, "\"adConsent\" should be true or false; the question stays open");
        }
    }
    if (auto it = root.find("savedGames"); it != root.end())
    {
        // A value that is not a string becomes an empty text, which matches neither word and so
        // ends in the same warning as a misspelt one. The string switches below do the same.
        const std::string answer = it->is_string() ? it->get<std::string>() : std::string();
        if (answer == "fail" || answer == "work")
        {
            switches.savedGamesFail = answer == "fail";
        }
        else
        {
            Warn(source, "\"savedGames\" should be \"work\" or \"fail\"; saved games work");
        }
    }
    if (auto it = root.find("signIn"); it != root.end())
    {
        const std::string answer = it->is_string() ? it->get<std::string>() : std::string();
        if (answer == "accept")
        {
            switches.signIn = ESignInAnswer::Accept;
        }
        else if (answer == "refuse")
        {
            switches.signIn = ESignInAnswer::Refuse;
        }
        else if (answer == "error")
        {
            switches.signIn = ESignInAnswer::Error;
        }
        else
        {
            Warn(source, "\"signIn\" should be \"accept\", \"refuse\" or \"error\"; sign-in is accepted");
        }
    }
    if (auto it = root.find("notifications"); it != root.end())
    {
        const std::string answer = it->is_string() ? it->get<std::string>() : std::string();
        if (answer == "allow" || answer == "deny" || answer == "block")
        {
            // The test above lets only three words through, so the last arm needs no test of its
            // own: what is neither "allow" nor "deny" is "block".
            switches.notifications = answer == "allow" ? ENotificationsAnswer::Allow
                : answer == "deny"                     ? ENotificationsAnswer::Deny
                                                       : ENotificationsAnswer::Block;
        }
        else
        {
            Warn(source, "\"notifications\" should be \"allow\", \"deny\" or \"block\"; notifications are allowed");
        }
    }
    if (auto it = root.find("review"); it != root.end())
    {
        const std::string answer = it->is_string() ? it->get<std::string>() : std::string();
        if (answer == "work" || answer == "requestFails" || answer == "launchFails")
        {
            switches.review = answer == "work" ? EReviewAnswer::Work
                : answer == "requestFails"     ? EReviewAnswer::RequestFails
                                               : EReviewAnswer::LaunchFails;
        }
        else
        {
            Warn(source, "\"review\" should be \"work\", \"requestFails\" or \"launchFails\"; the review works");
        }
    }
    if (auto it = root.find("leaderboards"); it != root.end())
    {
        const std::string answer = it->is_string() ? it->get<std::string>() : std::string();
        if (answer == "work" || answer == "fail")
        {
            switches.leaderboardsFail = answer == "fail";
        }
        else
        {
            Warn(source, "\"leaderboards\" should be \"work\" or \"fail\"; scores are reported");
        }
    }
    for (const auto& [key, value] : root.items())
    {
        // A switch read above must also be listed here; left out, it would still take effect but
        // be reported as unknown. The comparison is exact, case included.
        static constexpr std::string_view kKnown[] = {
            "network",
            "appServicesAvailable",
            "adFill",
            "adShowFails",
            "signInDelay",
            "adLoadDelay",
            "adDuration",
            "adConsent",
            "savedGames",
            "signIn",
            "notifications",
            "review",
            "leaderboards"};
        bool known = false;
        for (std::string_view name : kKnown)
        {
            known = known || name == key;
        }
        if (!known)
        {
            Warn(source, "has an unknown switch; it is ignored");
        }
    }
    return switches;
}

} // namespace Platform
