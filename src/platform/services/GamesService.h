#pragma once

#include "platform/core/Object.h"
#include "platform/services/ServicesSwitches.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
    /// Keeps the best scores not written yet.
    ~GamesService();

    GamesService(const GamesService&) = delete;
    GamesService& operator=(const GamesService&) = delete;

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

    /// Reports a score to a leaderboard; `answer` gets whether the service took it, on a later
    /// frame. The player's best score per board is kept in "leaderboards.json" in the data
    /// folder: a new best at once when none was written in the last `kKeepInterval` seconds,
    /// else with the others of that time when it ends (and when the service goes). Without
    /// network, or with the "leaderboards" switch at "fail", reports fail.
    void ReportScore(const std::string& leaderboardId, int64_t score, std::function<void(bool)> answer);
    /// Opens the service's screen of a leaderboard (logged with the best score kept).
    void ShowLeaderboard(const std::string& leaderboardId);
    /// The best score kept for a leaderboard, if any.
    std::optional<int64_t> BestScore(const std::string& leaderboardId) const;

    static constexpr std::string_view kLeaderboardsFile = "leaderboards.json";
    static constexpr size_t kMaxLeaderboards = 256;
    /// Real seconds between two writes of the kept scores at most.
    static constexpr double kKeepInterval = 60.0;

private:
    const ServicesSwitches& _switches;
    std::filesystem::path _dataDir;
    bool _debugLog = false;
    bool _authenticated = false;
    std::string _playerName;
    mutable std::optional<std::map<std::string, int64_t>> _bestScores;
    /// Best scores not written yet, and whether their write is planned.
    bool _scoresChanged = false;
    bool _keepPlanned = false;
    double _lastKept = -kKeepInterval;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);

    std::map<std::string, int64_t>& BestScores() const;
    /// Writes the changed scores now or plans their write.
    void KeepScores();
    void WriteScores();
};

} // namespace Platform
