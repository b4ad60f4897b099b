#pragma once

#include "platform/core/Object.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

/// The answer of a saved-games request.
enum class ESavedGameStatus : int
{
    Success = 0,
    NetworkError = 1,
    InternalError = 2,
    NotFound = 3,
    BadName = 4,
};

/// One saved game as the service knows it.
struct SavedGameMetadata
{
    std::string fileName;
    std::string description;
    /// Seconds since 1970-01-01 UTC.
    double lastModified = 0.0;
    /// Seconds played, as committed.
    double totalTimePlayed = 0.0;
    bool isOpen = false;
};

/// How the stand-in answers, as the services switches say.
struct SavedGamesOptions
{
    /// The player's folder: one data file and one description file per saved game.
    std::filesystem::path folder;
    /// False: every request fails as a network error.
    bool network = true;
    /// True: every request fails as an internal error.
    bool fail = false;
    /// Frames between a request and its answer.
    int delayFrames = 2;
    /// When set, "network" and "savedGames" are read again from this services file at every
    /// request (over the two flags above), so a network lost after sign-in fails the next request.
    std::filesystem::path switchesFile;
};

/// The saved-games service on a desktop: a folder per signed-in player (two installs can share one
/// "cloud" folder). Each saved game is "<name>.savedgame" with "<name>.json" beside it (description,
/// time played, save time), both replaced atomically, so the most recently committed version is
/// the one read. Names are plain file names; every file read is bounded and checked. Every request
/// answers exactly once, on a later frame, on the main thread, unless `owner` is destroyed first.
class SavedGamesService final
{
public:
    SavedGamesService(SavedGamesOptions options, Scheduler& scheduler, const IWallClock& wallClock);

    static constexpr uintmax_t kMaxSavedGameBytes = 64ull * 1024 * 1024;

    void ListAll(std::function<void(ESavedGameStatus, std::vector<SavedGameMetadata>)> answer, const Object* owner);
    /// Opens a saved game, creating an empty one when none exists; when two versions meet, the one
    /// saved last wins.
    void
    Open(const std::string& name, std::function<void(ESavedGameStatus, SavedGameMetadata)> answer, const Object* owner);
    void Read(
        const SavedGameMetadata& game, std::function<void(ESavedGameStatus, std::vector<uint8_t>)> answer,
        const Object* owner);
    void Commit(
        const SavedGameMetadata& game, const std::string& description, double totalTimePlayed,
        std::vector<uint8_t> data, std::function<void(ESavedGameStatus, SavedGameMetadata)> answer,
        const Object* owner);
    void Delete(const SavedGameMetadata& game, std::function<void(ESavedGameStatus)> answer, const Object* owner);

    static const char* StatusName(ESavedGameStatus status);
    /// Whether a saved-game name is a plain file name (letters, digits, '.', '-', '_').
    static bool IsValidName(const std::string& name);

    const SavedGamesOptions& Options() const { return _options; }

    /// Where every player's folder lives: the folder given with `--cloud-dir`, else "cloud" in the
    /// data folder. Two installs given one cloud folder share their saved games.
    static void SetCloudRoot(std::filesystem::path root);
    static std::filesystem::path CloudRoot(const std::filesystem::path& dataDir);
    /// The options of the local player's saved games, as "services.json" in the data folder says:
    /// {"network": false} fails every request as a network error, {"savedGames": "fail"} as an
    /// internal error. A missing or unreadable file gives working saved games. The file is read
    /// again at every request, so switching the network off in a running game takes effect.
    static SavedGamesOptions OptionsFor(const std::filesystem::path& dataDir);
    /// Whether the network can be reached, as "services.json" says (reachable by default).
    static bool IsNetworkReachable(const std::filesystem::path& dataDir);

private:
    ESavedGameStatus Gate(const std::string& name) const;
    bool ReadMetadata(const std::string& name, SavedGameMetadata& out) const;
    void Later(std::function<void()> call, const Object* owner) const;

    static inline std::filesystem::path s_cloudRoot;

    SavedGamesOptions _options;
    Scheduler& _scheduler;
    const IWallClock& _wallClock;
};

} // namespace Platform
