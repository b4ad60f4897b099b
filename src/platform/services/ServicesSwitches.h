#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

/// How the games-service stand-in answers a sign-in.
enum class ESignInAnswer : int
{
    Accept = 0,
    Refuse = 1,
    Error = 2,
};

/// How the notifications stand-in answers the permission question (asked once, the answer kept).
enum class ENotificationsAnswer : int
{
    Allow = 0,
    Deny = 1,
    Block = 2,
};

/// How the in-app review stand-in answers.
enum class EReviewAnswer : int
{
    Work = 0,
    RequestFails = 1,
    LaunchFails = 2,
};

/// The switches of the desktop service stand-ins, read from "services.json" in the data folder.
/// Every key is optional; a missing file gives services that work:
/// {"network": true, "appServicesAvailable": true, "signIn": "accept" | "refuse" | "error",
///  "signInDelay": 0.5, "adFill": true, "adShowFails": false, "adLoadDelay": 1.0,
///  "adDuration": 5.0, "adConsent": true | false, "savedGames": "work" | "fail"}
/// ("adConsent" is the answer the player gives when asked about advert personalisation; without
/// it the question stays open).
struct ServicesSwitches
{
    static constexpr std::string_view kFileName = "services.json";
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} * 1024;
    /// Longest delay a switch may ask for, in seconds.
    static constexpr double kMaxDelay = 3600.0;

    bool network = true;
    bool appServicesAvailable = true;
    ESignInAnswer signIn = ESignInAnswer::Accept;
    double signInDelay = 0.5;
    bool adFill = true;
    bool adShowFails = false;
    double adLoadDelay = 1.0;
    double adDuration = 5.0;
    std::optional<bool> adConsent;
    ENotificationsAnswer notifications = ENotificationsAnswer::Allow;
    EReviewAnswer review = EReviewAnswer::Work;
    bool leaderboardsFail = false;
    /// The saved-games stand-in fails every operation ("savedGames": "fail").
    bool savedGamesFail = false;

    /// Reads the switches from a file. A missing file gives the defaults silently; an unreadable,
    /// oversized or malformed file gives the defaults with a warning; a key of the wrong type or
    /// out of range keeps its default with a warning.
    static ServicesSwitches ReadFile(const std::filesystem::path& file);
    /// The same from JSON text; `source` names it in warnings.
    static ServicesSwitches Parse(std::string_view text, std::string_view source);
};

} // namespace Platform
