/*
 * Runs fetch, load, save and delete against a saved-games service and keeps the count of seconds
 * played. Each operation first passes WithSignIn, which runs it at once, fails it at once or
 * queues it until the connection settles; then come the service calls, and the result is raised
 * through the operation's event. Load, save and delete open the game by name first, because the
 * following call needs the opened metadata. The callbacks are bound to `_life`, which Dispose
 * replaces to cut off late answers. Setup must run before the operations, since it creates that
 * object and the starting point of the play time.
 */
#include "services/cloudsave/GamesServiceCloudSaveProvider.h"

#include "framework/log/Log.h"
#include "framework/pause/PauseManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

#include <cmath>

namespace Services::CloudSave {

namespace {
constexpr std::string_view kLogClass = "GamesServiceCloudSaveProvider";
}

GamesServiceCloudSaveProvider::GamesServiceCloudSaveProvider() = default;

GamesServiceCloudSaveProvider::~GamesServiceCloudSaveProvider() = default;

void GamesServiceCloudSaveProvider::Read(const Platform::FieldReader& fields)
{
    Platform::DataAsset* asset = nullptr;
    if (fields.ReadAsset("gamesService", asset))
    {
        // An asset of another type casts to null. WithSignIn then fails each operation at once
        // instead of trying to connect.
        _gamesService = dynamic_cast<Framework::IServiceConnection*>(asset);
        if (_gamesService == nullptr)
        {
            fields.Error("gamesService is not a service connection");
        }
    }
}

// Puts a given service in place; SavedGames() builds its own only while none is set.
void GamesServiceCloudSaveProvider::SetSavedGames(std::unique_ptr<Platform::SavedGamesService> savedGames)
{
    _savedGames = std::move(savedGames);
}

double GamesServiceCloudSaveProvider::Now() const
{
    return Platform::Engine::Current().GetTime().GameTime();
}

// Seconds up to the last mark plus the game time since then. With 120 stored at game time 10, the
// answer at game time 25 is 120 + 15 = 135. The subtraction is done in double and only the small
// difference is narrowed to float.
float GamesServiceCloudSaveProvider::TotalTimePlayed() const
{
    return _totalTimePlayedOnLastSave + static_cast<float>(Now() - _lastSaveTime);
}

// Stores the total without moving the mark, so repeated pauses count nothing twice: with 120 at
// game time 10, a pause at 25 stores 135 and one at 40 stores 150.
void GamesServiceCloudSaveProvider::StoreTotalTimePlayed()
{
    auto& preferences = Platform::Engine::Current().GetPreferences();
    preferences.SetFloat(kTotalTimePlayedKey, TotalTimePlayed());
    preferences.Save();
}

void GamesServiceCloudSaveProvider::Setup(CloudSaveModule& /*context*/)
{
    auto& preferences = Platform::Engine::Current().GetPreferences();
    // With nothing stored, the game time already elapsed is the starting total: a first setup at 3
    // seconds begins with 3, not 0.
    const float stored = preferences.GetFloat(kTotalTimePlayedKey, static_cast<float>(Now()));
    // A stored NaN, infinity or negative number would spoil each later sum, so counting restarts
    // from 0 instead.
    _totalTimePlayedOnLastSave = std::isfinite(stored) && stored >= 0.0f ? stored : 0.0f;
    _lastSaveTime = Now();
    // After a Dispose the object made there is kept; only the first setup has to create one.
    if (!_life)
    {
        _life = std::make_unique<Platform::Object>();
    }
}

// Stores the play time at every pause, so that less is lost if the application ends without
// Dispose. With no pause manager, Dispose still stores it.
void GamesServiceCloudSaveProvider::Init()
{
    if (auto* pause = Framework::PauseManager::Instance())
    {
        _pauseSubscription = pause->OnPause().Subscribe([this]() { StoreTotalTimePlayed(); });
    }
}

void GamesServiceCloudSaveProvider::Dispose()
{
    auto& preferences = Platform::Engine::Current().GetPreferences();
    // Taken before the mark moves, as it depends on both fields set below. Total and time then
    // change together, so a later setup or query does not count the same seconds again.
    const float total = TotalTimePlayed();
    preferences.SetFloat(kTotalTimePlayedKey, total);
    _totalTimePlayedOnLastSave = total;
    _lastSaveTime = Now();
    preferences.Save();
    _pauseSubscription = {};
    _connectionSubscription = {};
    _onFetch.Clear();
    _onLoad.Clear();
    _onSave.Clear();
    // The queue has to be emptied along with the subscription: WithSignIn connects only when it
    // finds the queue empty, so a leftover entry would keep later operations waiting for a
    // connection nobody starts.
    _pendingSignIns.clear();
    // Answers still on their way belong to the operations of this run; drop them.
    _life = std::make_unique<Platform::Object>();
}

bool GamesServiceCloudSaveProvider::IsReachable() const
{
    return Platform::SavedGamesService::IsNetworkReachable(Platform::Engine::Current().DataDir());
}

// Built on first use from the engine's data folder, scheduler and clock, then reused.
Platform::SavedGamesService& GamesServiceCloudSaveProvider::SavedGames()
{
    if (!_savedGames)
    {
        auto& engine = Platform::Engine::Current();
        _savedGames = std::make_unique<Platform::SavedGamesService>(
            Platform::SavedGamesService::OptionsFor(engine.DataDir()), engine.GetScheduler(), engine.WallClock());
    }
    return *_savedGames;
}

// Calls one of the two continuations, either before returning (already connected, no service, no
// network) or later from OnConnectStateChange. Callers must therefore expect their event to be
// raised while they are still inside the call.
void GamesServiceCloudSaveProvider::WithSignIn(std::function<void()> success, std::function<void()> fail)
{
    if (_gamesService != nullptr && _gamesService->IsConnected())
    {
        success();
        return;
    }
    if (_gamesService == nullptr || !IsReachable())
    {
        Framework::Log::Warn(kLogClass, "There is not Internet connection");
        fail();
        return;
    }
    // Every waiting operation keeps its own continuations, so each answers once.
    const bool firstWaiting = _pendingSignIns.empty();
    _pendingSignIns.push_back({std::move(success), std::move(fail)});
    // Only the first waiting operation starts a connection. If a load is requested while a fetch
    // is still signing in, the load just joins the queue, and one state change settles both.
    if (firstWaiting)
    {
        // Subscribed before Connect is called, so a state change raised during that call is not
        // missed.
        _connectionSubscription = _gamesService->OnConnectStateChange().Subscribe(
            [this](Framework::EConnectState state) { OnConnectStateChange(state); });
        _gamesService->Connect([]() {});
    }
}

void GamesServiceCloudSaveProvider::OnConnectStateChange(Framework::EConnectState state)
{
    // Connecting is only a step on the way; the queue waits for the state that follows.
    if (state == Framework::EConnectState::Connecting)
    {
        return;
    }
    _connectionSubscription = {};
    std::deque<PendingSignIn> waiting;
    // The continuations run from a local queue because their event handlers may start new
    // operations. Such an operation finds the member queue empty, subscribes anew and makes its
    // own connection attempt, without disturbing this loop.
    waiting.swap(_pendingSignIns);
    if (state == Framework::EConnectState::Disconnected)
    {
        Framework::Log::Warn(kLogClass, "The games service could not be reached");
    }
    for (auto& pending : waiting)
    {
        if (state == Framework::EConnectState::Connected)
        {
            pending.success();
        }
        else
        {
            pending.fail();
        }
    }
}

CloudSaveMeta GamesServiceCloudSaveProvider::ToMeta(const Platform::SavedGameMetadata& metadata)
{
    CloudSaveMeta meta;
    meta.name = metadata.fileName;
    meta.description = metadata.description;
    meta.saveTime = metadata.lastModified;
    // Whole seconds, the fraction cut off.
    meta.totalTimePlayed = static_cast<float>(std::floor(std::max(0.0, metadata.totalTimePlayed)));
    return meta;
}

// Answers with the whole list or, on any failure, with false and an empty list. An empty list
// together with true means that there are no saved games.
void GamesServiceCloudSaveProvider::FetchAllGames()
{
    WithSignIn(
        [this]() {
            SavedGames().ListAll(
                [this](Platform::ESavedGameStatus status, std::vector<Platform::SavedGameMetadata> games) {
                    if (status != Platform::ESavedGameStatus::Success)
                    {
                        Framework::Log::Warn(
                            kLogClass,
                            std::string("Error fetching saved game: ")
                                + Platform::SavedGamesService::StatusName(status));
                        _onFetch.Raise(false, {});
                        return;
                    }
                    std::vector<CloudSaveMeta> metas;
                    for (const auto& game : games)
                    {
                        metas.push_back(ToMeta(game));
                    }
                    _onFetch.Raise(true, metas);
                },
                _life.get());
        },
        [this]() { _onFetch.Raise(false, {}); });
}

// Opens the game, then reads its bytes. A failed sign-in or open answers with empty metadata; a
// failed read already knows the game and passes its metadata along with false.
void GamesServiceCloudSaveProvider::LoadGame(const std::string& name)
{
    WithSignIn(
        [this, name]() {
            SavedGames().Open(
                name,
                [this](Platform::ESavedGameStatus status, Platform::SavedGameMetadata opened) {
                    if (status != Platform::ESavedGameStatus::Success)
                    {
                        Framework::Log::Warn(
                            kLogClass,
                            std::string("Error loading saved game: ")
                                + Platform::SavedGamesService::StatusName(status));
                        _onLoad.Raise(false, CloudSaveMeta{}, {});
                        return;
                    }
                    SavedGames().Read(
                        opened,
                        [this, opened](Platform::ESavedGameStatus readStatus, std::vector<uint8_t> data) {
                            const CloudSaveMeta meta = ToMeta(opened);
                            if (readStatus != Platform::ESavedGameStatus::Success)
                            {
                                Framework::Log::Warn(
                                    kLogClass,
                                    std::string("Error reading loaded game: ")
                                        + Platform::SavedGamesService::StatusName(readStatus));
                                _onLoad.Raise(false, meta, {});
                                return;
                            }
                            auto& preferences = Platform::Engine::Current().GetPreferences();
                            preferences.SetFloat(kTotalTimePlayedKey, _totalTimePlayedOnLastSave);
                            // Play time continues from the loaded game, not from this device's
                            // count: a copy with 3600.7 seconds sets 3600, and ten seconds later
                            // the total is 3610. Both fields are set before the event is raised,
                            // so handlers already see the new total.
                            _totalTimePlayedOnLastSave = meta.totalTimePlayed;
                            _lastSaveTime = Now();
                            preferences.Save();
                            _onLoad.Raise(true, meta, data);
                        },
                        _life.get());
                },
                _life.get());
        },
        [this]() { _onLoad.Raise(false, CloudSaveMeta{}, {}); });
}

// Opens the game by name and commits the bytes to it. Only the name and description of `game` are
// used; its save time and play time are ignored. Failures after sign-in give `game` back, a failed
// sign-in gives empty metadata.
void GamesServiceCloudSaveProvider::SaveGame(const CloudSaveMeta& game, std::vector<uint8_t> data)
{
    // std::function needs copyable lambdas, and copying them would copy the whole save. Behind a
    // shared pointer only the pointer is copied.
    auto shared = std::make_shared<std::vector<uint8_t>>(std::move(data));
    WithSignIn(
        [this, game, shared]() {
            SavedGames().Open(
                game.name,
                [this, game, shared](Platform::ESavedGameStatus status, Platform::SavedGameMetadata opened) {
                    if (status != Platform::ESavedGameStatus::Success)
                    {
                        Framework::Log::Warn(
                            kLogClass,
                            std::string("Error loading game for save: ")
                                + Platform::SavedGamesService::StatusName(status));
                        _onSave.Raise(false, game);
                        return;
                    }
                    SavedGames().Commit(
                        opened,
                        game.description,
                        TotalTimePlayed(),
                        std::move(*shared),
                        [this, game](Platform::ESavedGameStatus commitStatus, Platform::SavedGameMetadata saved) {
                            if (commitStatus != Platform::ESavedGameStatus::Success)
                            {
                                Framework::Log::Warn(
                                    kLogClass,
                                    std::string("Error saving game: ")
                                        + Platform::SavedGamesService::StatusName(commitStatus));
                                _onSave.Raise(false, game);
                                return;
                            }
                            // Answers with the metadata the service returned for the commit, not
                            // with what the caller passed in.
                            _onSave.Raise(true, ToMeta(saved));
                        },
                        _life.get());
                },
                _life.get());
        },
        [this]() { _onSave.Raise(false, CloudSaveMeta{}); });
}

// Opens the game first, because the deletion takes opened metadata and not a name. A failure to
// sign in or to open answers false without attempting the deletion.
void GamesServiceCloudSaveProvider::DeleteGame(const std::string& name)
{
    WithSignIn(
        [this, name]() {
            SavedGames().Open(
                name,
                [this](Platform::ESavedGameStatus status, Platform::SavedGameMetadata opened) {
                    if (status != Platform::ESavedGameStatus::Success)
                    {
                        Framework::Log::Warn(
                            kLogClass,
                            std::string("Error deleting saved game: ")
                                + Platform::SavedGamesService::StatusName(status));
                        _onDelete.Raise(false);
                        return;
                    }
                    // The answer waits for the deletion itself, so a failed delete is not reported
                    // as done.
                    SavedGames().Delete(
                        opened,
                        [this](Platform::ESavedGameStatus deleteStatus) {
                            if (deleteStatus != Platform::ESavedGameStatus::Success)
                            {
                                Framework::Log::Warn(
                                    kLogClass,
                                    std::string("Error deleting saved game: ")
                                        + Platform::SavedGamesService::StatusName(deleteStatus));
                            }
                            // Raised once for both outcomes; the branch above only logs.
                            _onDelete.Raise(deleteStatus == Platform::ESavedGameStatus::Success);
                        },
                        _life.get());
                },
                _life.get());
        },
        [this]() { _onDelete.Raise(false); });
}

} // namespace Services::CloudSave
