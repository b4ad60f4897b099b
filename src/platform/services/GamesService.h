#pragma once

#include "platform/core/Object.h"
#include "platform/services/ServicesSwitches.h"

#include <filesystem>
#include <functional>
#include <string>

namespace Platform {

/// The answer of a sign-in to the games service.
enum class ESignInStatus : int
{
    Success = 0,
    InternalError = 1,
    Canceled = 2,
};

/// The games service (player sign-in, saved games, leaderboards) on a desktop: signs in the local
/// user after a delay, as the switches say; without network every sign-in fails. The player
/// signed in is remembered in "games-player.txt" in the data folder. Main thread only.
class GamesService final
{
public:
    GamesService(const ServicesSwitches& switches, std::filesystem::path dataDir);

    void EnableDebugLog();

    bool IsDebugLogEnabled() const { return _debugLog; }

    /// Signs the local player in; `answer` gets the status on a later frame, unless `owner` is
    /// destroyed first.
    void Authenticate(std::function<void(ESignInStatus)> answer, const Object* owner = nullptr);

    /// The local player has signed in during this run.
    bool IsAuthenticated() const { return _authenticated; }

    const std::string& PlayerName() const { return _playerName; }

    /// Whether the network can be reached now.
    bool IsNetworkReachable() const { return _switches.network; }

    static const char* StatusName(ESignInStatus status);

private:
    const ServicesSwitches& _switches;
    std::filesystem::path _dataDir;
    bool _debugLog = false;
    bool _authenticated = false;
    std::string _playerName;
};

} // namespace Platform
