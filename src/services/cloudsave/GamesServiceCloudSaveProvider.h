#pragma once

#include "framework/modules/ModuleInterfaces.h"
#include "platform/core/Object.h"
#include "platform/services/SavedGamesService.h"
#include "services/cloudsave/CloudSaveProvider.h"

#include <deque>
#include <functional>
#include <memory>

namespace Platform {
class FieldReader;
}

namespace Services::CloudSave {

/// Cloud save through the games service's saved games: signs in first, lists, opens (the most
/// recently saved version wins), reads, commits with a description and the time played, and
/// deletes; keeps the player's total time played in the preference "TotalTimePlayed". Operations
/// that must wait for sign-in queue up and each answers once. Main thread only.
class GamesServiceCloudSaveProvider final : public ICloudSaveProvider
{
public:
    static constexpr std::string_view kTotalTimePlayedKey = "TotalTimePlayed";

    GamesServiceCloudSaveProvider();
    ~GamesServiceCloudSaveProvider() override;

    /// Fields: "gamesService" (the games-service connection asset).
    void Read(const Platform::FieldReader& fields);

    void SetGamesService(Framework::IServiceConnection* connection) { _gamesService = connection; }

    /// Replaces the saved-games service (tests); by default one is made at set-up on the cloud
    /// folder of the signed-in player, with the services switches.
    void SetSavedGames(std::unique_ptr<Platform::SavedGamesService> savedGames);

    Platform::Sink<bool, const std::vector<CloudSaveMeta>&> OnFetch() override
    {
        return Platform::Sink<bool, const std::vector<CloudSaveMeta>&>(_onFetch);
    }

    Platform::Sink<bool, const CloudSaveMeta&, const std::vector<uint8_t>&> OnLoad() override
    {
        return Platform::Sink<bool, const CloudSaveMeta&, const std::vector<uint8_t>&>(_onLoad);
    }

    Platform::Sink<bool, const CloudSaveMeta&> OnSave() override
    {
        return Platform::Sink<bool, const CloudSaveMeta&>(_onSave);
    }

    Platform::Sink<bool> OnDelete() override { return Platform::Sink<bool>(_onDelete); }

    float TotalTimePlayed() const override;
    void Setup(CloudSaveModule& context) override;
    void Init() override;
    void FetchAllGames() override;
    void LoadGame(const std::string& name) override;
    void SaveGame(const CloudSaveMeta& game, std::vector<uint8_t> data) override;
    void DeleteGame(const std::string& name) override;
    void Dispose() override;

    size_t PendingSignIns() const { return _pendingSignIns.size(); }

private:
    struct PendingSignIn
    {
        std::function<void()> success;
        std::function<void()> fail;
    };

    void WithSignIn(std::function<void()> success, std::function<void()> fail);
    void OnConnectStateChange(Framework::EConnectState state);
    bool IsReachable() const;
    Platform::SavedGamesService& SavedGames();
    double Now() const;
    void StoreTotalTimePlayed();
    static CloudSaveMeta ToMeta(const Platform::SavedGameMetadata& metadata);

    Framework::IServiceConnection* _gamesService = nullptr;
    std::unique_ptr<Platform::SavedGamesService> _savedGames;
    float _totalTimePlayedOnLastSave = 0.0f;
    double _lastSaveTime = 0.0;
    std::deque<PendingSignIn> _pendingSignIns;
    Platform::Subscription _connectionSubscription;
    Platform::Subscription _pauseSubscription;
    Platform::Event<bool, const std::vector<CloudSaveMeta>&> _onFetch;
    Platform::Event<bool, const CloudSaveMeta&, const std::vector<uint8_t>&> _onLoad;
    Platform::Event<bool, const CloudSaveMeta&> _onSave;
    Platform::Event<bool> _onDelete;
    // Answers of the saved-games service are dropped once the provider is gone.
    std::unique_ptr<Platform::Object> _life = std::make_unique<Platform::Object>();
};

} // namespace Services::CloudSave
