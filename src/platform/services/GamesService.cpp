/*
 * Answers sign-ins and score reports from scheduler tasks, with the switches deciding the outcome
 * instead of a remote service. The best scores live in one map that is filled from the data folder
 * on first use. A report changes that map and, on a new best, goes through a throttle that either
 * writes the whole map at once or plans one write for later. The destructor flushes what is still
 * marked as changed, so a planned write that has not run loses nothing when the service goes. An
 * empty data folder keeps everything in memory.
 */
#include "platform/services/GamesService.h"

#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"
#include "platform/services/IServiceHost.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "GamesService";
constexpr const char* kPlayerFile = "games-player.txt";

/// The desktop user's name, kept to letters, digits and a few marks.
std::string LocalUserName()
{
    // USER may be unset, which the loop below treats as an empty name. The limit of 32 counts kept
    // characters, not those read: "dev user.1" gives "devuser1", and a name with no kept character
    // ends as "player".
    const char* user = std::getenv("USER");
    std::string name;
    for (const char* c = user != nullptr ? user : ""; *c != '\0' && name.size() < 32; c++)
    {
        const char ch = *c;
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_')
        {
            name.push_back(ch);
        }
    }
    return name.empty() ? std::string("player") : name;
}
} // namespace

GamesService::GamesService(const ServicesSwitches& switches, std::filesystem::path dataDir)
    : _switches(switches)
    , _dataDir(std::move(dataDir))
{ }

GamesService::~GamesService()
{
    WriteScores();
}

void GamesService::KeepScores()
{
    // Marked before the early return, so a best that arrives while a write is planned is carried
    // by that write.
    _scoresChanged = true;
    if (_keepPlanned)
    {
        return;
    }
    // A player climbing fast reports a new best every few seconds: those of a minute go in one
    // write, the first of a quiet spell at once.
    const double now = ServiceHost().GetTime().RealtimeSinceStartup();
    // Seconds left of the interval since the last write. With a write at 100 and a new best at
    // 130, wait is 100 + 60 - 130 = 30. The initial _lastKept of -60 makes wait zero or less for
    // the first best of a run, so that one is written at once.
    const double wait = _lastKept + kKeepInterval - now;
    if (!(wait > 0.0))
    {
        _lastKept = now;
        WriteScores();
        return;
    }
    _keepPlanned = true;
    ServiceHost().GetScheduler().Delay(
        wait,
        [this, alive = std::weak_ptr<const bool>(_alive)]() {
            // The weak pointer expires with the service, and no member may be touched after that.
            // The destructor has already written the scores by then.
            if (alive.expired())
            {
                return;
            }
            _keepPlanned = false;
            _lastKept = ServiceHost().GetTime().RealtimeSinceStartup();
            WriteScores();
        },
        nullptr,
        ETimeKind::Real);
}

void GamesService::WriteScores()
{
    // Makes the call harmless when nothing is new, as in the destructor of a service that took no
    // score. A map that was never loaded has nothing to write either.
    if (!_scoresChanged || !_bestScores || _dataDir.empty())
    {
        return;
    }
    _scoresChanged = false;
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [id, best] : *_bestScores)
    {
        root[id] = best;
    }
    // The library throws on invalid UTF-8 by default; the replace handler writes a replacement
    // character instead, so an odd byte in a board id cannot stop the write.
    const std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (!AtomicFile::Write(
            _dataDir / kLeaderboardsFile,
            _dataDir / "leaderboards.json.tmp",
            std::span<const uint8_t>(bytes, text.size()),
            error))
    {
        LogLine(ELogLevel::Warning, kLogClass, "Cannot keep the scores: " + error);
    }
}

void GamesService::EnableDebugLog()
{
    _debugLog = true;
    LogLine(ELogLevel::Notice, kLogClass, "Debug log on");
}

void GamesService::Authenticate(std::function<void(ESignInStatus)> answer, const Object* owner)
{
    LogLine(ELogLevel::Notice, kLogClass, "Signing in the local player");
    // The delay runs on real time, and the task is tied to the owner.
    ServiceHost().GetScheduler().Delay(
        _switches.signInDelay,
        [this, answer = std::move(answer)]() {
            ESignInStatus status = ESignInStatus::Success;
            // The network is tested first, so with it off even a sign-in set to be refused ends as
            // InternalError, not Canceled.
            if (!_switches.network || _switches.signIn == ESignInAnswer::Error)
            {
                status = ESignInStatus::InternalError;
            }
            else if (_switches.signIn == ESignInAnswer::Refuse)
            {
                status = ESignInStatus::Canceled;
            }
            if (status == ESignInStatus::Success)
            {
                // Set before the answer is called, so the callback already sees the player as
                // signed in and can read the name. A later sign-in that fails does not clear it.
                _authenticated = true;
                _playerName = LocalUserName();
                if (!_dataDir.empty())
                {
                    const std::string text = _playerName + "\n";
                    std::string error;
                    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
                    // Failing to write the player file is logged and leaves the sign-in a success.
                    if (!AtomicFile::Write(
                            _dataDir / kPlayerFile,
                            _dataDir / "games-player.txt.tmp",
                            std::span<const uint8_t>(bytes, text.size()),
                            error))
                    {
                        LogLine(ELogLevel::Warning, kLogClass, "Cannot remember the player: " + error);
                    }
                }
                LogLine(ELogLevel::Notice, kLogClass, "Signed in as " + _playerName);
            }
            else
            {
                LogLine(ELogLevel::Notice, kLogClass, std::string("Sign-in ended: ") + StatusName(status));
            }
            if (answer)
            {
                answer(status);
            }
        },
        owner,
        ETimeKind::Real);
}

// Loads the kept scores on the first call and hands out the same map afterwards. It is const
// because reading a best score may trigger the load, which is why the map is mutable.
std::map<std::string, int64_t>& GamesService::BestScores() const
{
    if (_bestScores)
    {
        return *_bestScores;
    }
    // Created before the file is read, so each early return below leaves a valid empty map and the
    // load is tried once per service.
    _bestScores.emplace();
    if (_dataDir.empty())
    {
        return *_bestScores;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    const auto read = AtomicFile::Read(_dataDir / kLeaderboardsFile, uintmax_t{1024} * 1024, bytes, error);
    if (read == AtomicFile::EReadResult::Failed)
    {
        LogLine(ELogLevel::Warning, kLogClass, "Cannot read the kept scores: " + error);
        return *_bestScores;
    }
    if (read == AtomicFile::EReadResult::Missing)
    {
        return *_bestScores;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check catches along with valid JSON that is not an object.
    const nlohmann::json root = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        LogLine(ELogLevel::Warning, kLogClass, "The kept scores are unreadable; they start afresh");
        return *_bestScores;
    }
    for (const auto& [id, value] : root.items())
    {
        // Entries that are not whole numbers, such as 12.5 or "90", are skipped one by one while
        // the rest still load. The size test holds a hand-edited file to the same limit as
        // reports.
        if (value.is_number_integer() && _bestScores->size() < kMaxLeaderboards)
        {
            (*_bestScores)[id] = value.get<int64_t>();
        }
    }
    return *_bestScores;
}

std::optional<int64_t> GamesService::BestScore(const std::string& leaderboardId) const
{
    const auto& scores = BestScores();
    const auto it = scores.find(leaderboardId);
    return it != scores.end() ? std::optional<int64_t>(it->second) : std::nullopt;
}

void GamesService::ReportScore(const std::string& leaderboardId, int64_t score, std::function<void(bool)> answer)
{
    ServiceHost().GetScheduler().NextFrame([this, leaderboardId, score, answer = std::move(answer)]() {
        bool taken = _switches.network && !_switches.leaderboardsFail && !leaderboardId.empty();
        auto& scores = BestScores();
        // The limit applies to new boards: with 256 kept, a report for a 257th is refused, while
        // those already known still take better scores.
        if (taken && !scores.contains(leaderboardId) && scores.size() >= kMaxLeaderboards)
        {
            taken = false;
        }
        if (taken)
        {
            // A first score is inserted as it is; otherwise only a higher one replaces the old.
            // With 500 kept, 450 and 500 change nothing and 700 is stored and passed on for
            // writing. The answer is true in all three cases, as it tells that the report was
            // taken, not that it was a best.
            auto [it, added] = scores.try_emplace(leaderboardId, score);
            if (!added && score > it->second)
            {
                it->second = score;
                added = true;
            }
            if (added && !_dataDir.empty())
            {
                KeepScores();
            }
        }
        if (answer)
        {
            answer(taken);
        }
    });
}

void GamesService::ShowLeaderboard(const std::string& leaderboardId)
{
    // Goes through the lazy load, so a best from an earlier run shows even before any report in
    // this one.
    const auto best = BestScore(leaderboardId);
    LogLine(
        ELogLevel::Notice,
        kLogClass,
        "Leaderboard " + leaderboardId + ": best " + (best ? std::to_string(*best) : std::string("none yet")));
}

const char* GamesService::StatusName(ESignInStatus status)
{
    switch (status)
    {
        case ESignInStatus::Success:
            return "Success";
        case ESignInStatus::InternalError:
            return "InternalError";
        case ESignInStatus::Canceled:
            return "Canceled";
    }
    // Reached by a value cast from an integer outside the enum.
    return "Unknown";
}

} // namespace Platform
