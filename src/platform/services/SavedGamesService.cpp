/*
 * Stores each saved game as two files in one folder, the data and a JSON description. A request
 * does its checks and file work at once, and only the answer waits some frames on the scheduler.
 * Open hands out metadata marked as open, which Read, Commit and Delete require before they touch
 * a file. Those calls pass the gate again, because the switches may have changed since the game
 * was opened. Failures reach the caller as a status in the answer.
 */
#include "platform/services/SavedGamesService.h"

#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"
#include "platform/services/ServicesSwitches.h"

#include <algorithm>
#include <memory>
#include <system_error>

namespace Platform {

namespace {

constexpr std::string_view kLogClass = "SavedGamesService";
constexpr uintmax_t kMaxMetadataBytes = uintmax_t{64} * 1024;

// The suffix is appended rather than put in place of an extension, so "slot.1" becomes
// "slot.1.savedgame" and the stem taken in ListAll gives "slot.1" back.
std::filesystem::path DataPath(const std::filesystem::path& folder, const std::string& name)
{
    return folder / (name + ".savedgame");
}

std::filesystem::path MetadataPath(const std::filesystem::path& folder, const std::string& name)
{
    return folder / (name + ".json");
}

} // namespace

void SavedGamesService::SetCloudRoot(std::filesystem::path root)
{
    // Options already built by OptionsFor keep the folder they were given. Setting an empty path
    // brings back the "cloud" folder inside the data folder.
    s_cloudRoot = std::move(root);
}

std::filesystem::path SavedGamesService::CloudRoot(const std::filesystem::path& dataDir)
{
    return s_cloudRoot.empty() ? dataDir / "cloud" : s_cloudRoot;
}

SavedGamesOptions SavedGamesService::OptionsFor(const std::filesystem::path& dataDir)
{
    const ServicesSwitches switches = ServicesSwitches::ReadFile(dataDir / ServicesSwitches::kFileName);
    SavedGamesOptions options;
    options.folder = CloudRoot(dataDir) / "local-player";
    // These two values are a snapshot. Gate reads the switches file again because its path is set
    // below, and uses them only for options that name no such file.
    options.network = switches.network;
    options.fail = switches.savedGamesFail;
    options.switchesFile = dataDir / ServicesSwitches::kFileName;
    return options;
}

bool SavedGamesService::IsNetworkReachable(const std::filesystem::path& dataDir)
{
    return ServicesSwitches::ReadFile(dataDir / ServicesSwitches::kFileName).network;
}

SavedGamesService::SavedGamesService(SavedGamesOptions options, Scheduler& scheduler, const IWallClock& wallClock)
    : _options(std::move(options))
    , _scheduler(scheduler)
    , _wallClock(wallClock)
{ }

const char* SavedGamesService::StatusName(ESavedGameStatus status)
{
    switch (status)
    {
        case ESavedGameStatus::Success:
            return "Success";
        case ESavedGameStatus::NetworkError:
            return "NetworkError";
        case ESavedGameStatus::InternalError:
            return "InternalError";
        case ESavedGameStatus::NotFound:
            return "NotFound";
        case ESavedGameStatus::BadName:
            return "BadName";
    }
    return "Unknown";
}

// Names become file names, so path separators are outside the allowed set and a leading dot is
// refused, which also rules out "..". "slot-1.a" passes, while ".x" and "a/b" do not.
bool SavedGamesService::IsValidName(const std::string& name)
{
    if (name.empty() || name.size() > 100 || name.front() == '.')
    {
        return false;
    }
    for (char c : name)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == '_';
        if (!plain)
        {
            return false;
        }
    }
    return true;
}

// The order decides which status wins: a bad name with the network down answers NetworkError, not
// BadName.
ESavedGameStatus SavedGamesService::Gate(const std::string& name) const
{
    bool network = _options.network;
    bool fail = _options.fail;
    if (!_options.switchesFile.empty())
    {
        // A signed-in player keeps the service, but not the network: every request asks again.
        const ServicesSwitches switches = ServicesSwitches::ReadFile(_options.switchesFile);
        network = switches.network;
        fail = switches.savedGamesFail;
    }
    if (!network)
    {
        return ESavedGameStatus::NetworkError;
    }
    if (fail)
    {
        return ESavedGameStatus::InternalError;
    }
    // An empty name passes because ListAll has none to check; Open refuses an empty one itself.
    if (!name.empty() && !IsValidName(name))
    {
        return ESavedGameStatus::BadName;
    }
    return ESavedGameStatus::Success;
}

// Keeps answers out of the request call itself, so a caller can finish its own setup first. A
// delay of zero or less counts as one frame; with two, the first call only counts down and the
// second answers. The count is shared because the lambda cannot change its own captures.
void SavedGamesService::Later(std::function<void()> call, const Object* owner) const
{
    auto remaining = std::make_shared<int>(std::max(1, _options.delayFrames));
    _scheduler.EveryFrame(
        [remaining, call = std::move(call)]() {
            if (--*remaining > 0)
            {
                return true;
            }
            call();
            return false;
        },
        owner);
}

// False when the description is missing, unreadable or not valid JSON, and `out` is then
// untouched. A missing file is not logged, since a game that was never committed has none.
bool SavedGamesService::ReadMetadata(const std::string& name, SavedGameMetadata& out) const
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (AtomicFile::Read(MetadataPath(_options.folder, name), kMaxMetadataBytes, bytes, error)
        != AtomicFile::EReadResult::Read)
    {
        return false;
    }
    auto document =
        JsonDocument::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    if (!document)
    {
        LogLine(ELogLevel::Warning, kLogClass, "The description of saved game " + name + " is unreadable: " + error);
        return false;
    }
    const FieldReader fields = document->Root(name);
    out = SavedGameMetadata{};
    out.fileName = name;
    fields.Read("description", out.description);
    fields.Read("lastModified", out.lastModified);
    fields.Read("totalTimePlayed", out.totalTimePlayed);
    // Written as a negated comparison so that NaN, which fails every ordering test, becomes zero
    // along with negative times.
    if (!(out.totalTimePlayed >= 0.0))
    {
        out.totalTimePlayed = 0.0;
    }
    return true;
}

void SavedGamesService::ListAll(
    std::function<void(ESavedGameStatus, std::vector<SavedGameMetadata>)> answer, const Object* owner)
{
    const ESavedGameStatus gate = Gate({});
    std::vector<SavedGameMetadata> games;
    if (gate == ESavedGameStatus::Success)
    {
        std::error_code code;
        // A folder that does not exist sets the error code and ends the loop at once, so the
        // answer is Success with an empty list.
        for (std::filesystem::directory_iterator it(_options.folder, code), end; !code && it != end; it.increment(code))
        {
            // The data files decide what is listed: a description on its own is ignored. Temporary
            // files end in ".tmp" and are skipped too.
            if (it->path().extension() != ".savedgame")
            {
                continue;
            }
            const std::string name = it->path().stem().string();
            SavedGameMetadata metadata;
            // Data without a readable description is left out of the list, though Open still
            // accepts its name.
            if (IsValidName(name) && ReadMetadata(name, metadata))
            {
                games.push_back(std::move(metadata));
            }
        }
        // Directory order is unspecified, so sorting gives callers a stable list. Names compare as
        // text: "slot10" comes before "slot2".
        std::sort(games.begin(), games.end(), [](const auto& a, const auto& b) { return a.fileName < b.fileName; });
    }
    // The lambda is mutable so that the list can be moved into the answer; this works because
    // Later makes the call once.
    Later(
        [answer = std::move(answer), gate, games = std::move(games)]() mutable { answer(gate, std::move(games)); },
        owner);
}

void SavedGamesService::Open(
    const std::string& name, std::function<void(ESavedGameStatus, SavedGameMetadata)> answer, const Object* owner)
{
    ESavedGameStatus status = name.empty() ? ESavedGameStatus::BadName : Gate(name);
    SavedGameMetadata metadata;
    // A name without a usable description still opens, with blank metadata that carries only the
    // name. This is how a new game gets its first Commit; a Read before that answers NotFound.
    if (status == ESavedGameStatus::Success && !ReadMetadata(name, metadata))
    {
        metadata = SavedGameMetadata{};
        metadata.fileName = name;
    }
    metadata.isOpen = status == ESavedGameStatus::Success;
    Later([answer = std::move(answer), status, metadata]() { answer(status, metadata); }, owner);
}

void SavedGamesService::Read(
    const SavedGameMetadata& game, std::function<void(ESavedGameStatus, std::vector<uint8_t>)> answer,
    const Object* owner)
{
    ESavedGameStatus status = game.isOpen ? Gate(game.fileName) : ESavedGameStatus::InternalError;
    std::vector<uint8_t> bytes;
    if (status == ESavedGameStatus::Success)
    {
        std::string error;
        const auto result =
            AtomicFile::Read(DataPath(_options.folder, game.fileName), kMaxSavedGameBytes, bytes, error);
        // Having no data yet is an expected state and is not logged, unlike a failed read.
        if (result == AtomicFile::EReadResult::Missing)
        {
            status = ESavedGameStatus::NotFound;
        }
        else if (result == AtomicFile::EReadResult::Failed)
        {
            LogLine(ELogLevel::Warning, kLogClass, "Cannot read saved game " + game.fileName + ": " + error);
            status = ESavedGameStatus::InternalError;
        }
    }
    Later(
        [answer = std::move(answer), status, bytes = std::move(bytes)]() mutable { answer(status, std::move(bytes)); },
        owner);
}

void SavedGamesService::Commit(
    const SavedGameMetadata& game, const std::string& description, double totalTimePlayed, std::vector<uint8_t> data,
    std::function<void(ESavedGameStatus, SavedGameMetadata)> answer, const Object* owner)
{
    ESavedGameStatus status = game.isOpen ? Gate(game.fileName) : ESavedGameStatus::InternalError;
    // Starts from the caller's metadata, so a commit refused before the write answers with the old
    // description and time. The open mark is carried over, and the answered metadata can be used
    // for another commit.
    SavedGameMetadata saved = game;
    // The same limit as in Read, so no game is stored that would be too large to load again.
    if (status == ESavedGameStatus::Success && data.size() > kMaxSavedGameBytes)
    {
        status = ESavedGameStatus::InternalError;
    }
    if (status == ESavedGameStatus::Success)
    {
        std::error_code code;
        // The error code is not examined here: if the folder cannot be made, the write below fails
        // and sets the status.
        std::filesystem::create_directories(_options.folder, code);
        saved.description = description;
        // NaN fails the comparison and is stored as zero, as are negative times.
        saved.totalTimePlayed = totalTimePlayed >= 0.0 ? totalTimePlayed : 0.0;
        saved.lastModified = _wallClock.UtcNowUnixSeconds();
        FieldWriter writer;
        writer.Write("description", saved.description);
        writer.Write("lastModified", saved.lastModified);
        writer.Write("totalTimePlayed", saved.totalTimePlayed);
        const std::string text = writer.Dump();
        // Shared by both writes. The second runs only if the first succeeded, so a failed data
        // write leaves the old description as it was. The temporary names begin with a dot, which
        // IsValidName refuses, so they cannot clash with the files of another game.
        std::string error;
        // The data first: a description only ever points at data that is complete.
        const bool written = AtomicFile::Write(
                                 DataPath(_options.folder, game.fileName),
                                 _options.folder / ("." + game.fileName + ".savedgame.tmp"),
                                 data,
                                 error)
            && AtomicFile::Write(MetadataPath(_options.folder, game.fileName),
                                 _options.folder / ("." + game.fileName + ".json.tmp"),
                                 std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                 error);
        if (!written)
        {
            LogLine(ELogLevel::Warning, kLogClass, "Cannot commit saved game " + game.fileName + ": " + error);
            status = ESavedGameStatus::InternalError;
        }
        else
        {
            LogLine(
                ELogLevel::Notice,
                kLogClass,
                "Committed saved game " + game.fileName + " (" + std::to_string(data.size()) + " bytes)");
        }
    }
    Later([answer = std::move(answer), status, saved]() { answer(status, saved); }, owner);
}

void SavedGamesService::Delete(
    const SavedGameMetadata& game, std::function<void(ESavedGameStatus)> answer, const Object* owner)
{
    ESavedGameStatus status = game.isOpen ? Gate(game.fileName) : ESavedGameStatus::InternalError;
    if (status == ESavedGameStatus::Success)
    {
        std::error_code code;
        // The status follows the data file alone; whether a description was there does not matter.
        // A game that was opened but never committed has no data file and answers NotFound.
        const bool removed = std::filesystem::remove(DataPath(_options.folder, game.fileName), code);
        std::filesystem::remove(MetadataPath(_options.folder, game.fileName), code);
        status = removed ? ESavedGameStatus::Success : ESavedGameStatus::NotFound;
    }
    Later([answer = std::move(answer), status]() { answer(status); }, owner);
}

} // namespace Platform
