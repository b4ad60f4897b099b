#pragma once

#include "economy/generators/GeneratorsFixture.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/timers/TimeHelper.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateManager.h"
#include "game/state/GameStateModule.h"
#include "game/state/GameStatePersistenceManager.h"
#include "game/state/GameStateSaveData.h"
#include "game/state/GameStateSettings.h"
#include "game/state/IGameStatePurchases.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

/// Purchases whose state the test sets; raise their events by hand.
class FakePurchases final : public Game::IGameStatePurchases
{
public:
    bool IsInitialized() const override { return initialized; }

    Platform::Sink<> OnInitialize() override { return Platform::Sink<>(onInitialize); }

    bool HasProvider() const override { return hasProvider; }

    bool IsConnected() const override
    {
        connectedAsked++;
        return connected;
    }

    Platform::Sink<> OnConnect() override { return Platform::Sink<>(onConnect); }

    Platform::Sink<bool> OnInAppPurchaseEnd() override { return Platform::Sink<bool>(onPurchaseEnd); }

    bool IsProductOwned(std::string_view key) const override { return key == ownedProduct; }

    bool initialized = true;
    bool hasProvider = true;
    bool connected = true;
    std::string ownedProduct;
    mutable int connectedAsked = 0;
    Platform::Event<> onInitialize;
    Platform::Event<> onConnect;
    Platform::Event<bool> onPurchaseEnd;
};

/// The tower of GeneratorsFixture with the game-state module "GameState" (saved as
/// "GameState_2.gd") listed after it, optionally with missions and deals. The process-wide game
/// state starts afresh for every test.
class GameStateFixture : public GeneratorsFixture
{
public:
    GameStateFixture()
    {
        Game::GameStateManager::ResetProcessState();
        Game::FtueStateController::ResetProcessState();
        auto& resources = t.Engine().GetResources();
        resources.AddSource("GameStateSettings", R"({"type": "GameStateSettings", "fields": {
                "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
                "_noAdsProduct": "NoAdsProduct"}})");
        resources.AddSource("MissionsSettings", R"({"type": "MissionsSettings", "fields": {}})");
        resources.AddSource("Missions", R"({"type": "MissionsModule", "fields": {"_settings": "MissionsSettings"}})");
        resources.AddSource("DealsSettings", R"({"type": "DealsSettings", "fields": {}})");
        resources.AddSource("Deals", R"({"type": "DealsModule", "fields": {"_settings": "DealsSettings"}})");
        resources.AddSource("GameState", R"({"type": "GameStateModule", "fields": {"_settings": "GameStateSettings",
                "_generators": "Generators"}})");
        // Noon UTC: a few minutes either way stay on the same date.
        t.Wall().Set(1767225600.0 + 43200.0);
        missions = resources.Load<Engagement::Missions::MissionsModule>("Missions");
        deals = resources.Load<Engagement::Deals::DealsModule>("Deals");
    }

    ~GameStateFixture()
    {
        Game::GameStateManager::ResetProcessState();
        Game::FtueStateController::ResetProcessState();
    }

    /// Loads economy, tower, missions and deals when asked, and the game state, through one
    /// modules manager, and runs until it has loaded.
    void StartGame()
    {
        // The tower's own start lists only economy and tower; list the game state after them.
        GeneratorsFixture::Start();
        gameState = t.Engine().GetResources().Load<Game::GameStateModule>("GameState");
        std::vector<Framework::Module*> list = {economy, module};
        if (withMissions)
        {
            gameState->SetMissions(missions);
            list.push_back(missions);
        }
        if (withDeals)
        {
            gameState->SetDeals(deals);
            list.push_back(deals);
        }
        gameState->SetInAppPurchases(purchases);
        if (savedRecord)
        {
            // Written now, so that the frames the tower took to load do not count as time away.
            Game::GameStateSaveData record = *savedRecord;
            record.saveTimestamp = Framework::TimeHelper::GetTimestamp() - savedSecondsAgo;
            WriteStateFile(record);
        }
        list.push_back(gameState);
        _gameManager.SetItems({}, {}, {}, list);
        _gameManager.Load();
        t.StepUntil([&] { return _gameManager.IsLoaded(); });
    }

    /// The game state stops and the process starts again on the same files: the module is set
    /// up by a new load, with the process-wide state as a new process has it.
    void Restart(double awaySeconds = 0.0)
    {
        gameState->Clear();
        Game::GameStateManager::ResetProcessState();
        Game::FtueStateController::ResetProcessState();
        t.Wall().Advance(awaySeconds);
        _restartManager = std::make_unique<Framework::ModulesManager>();
        _restartManager->SetItems({}, {}, {}, {gameState});
        _restartManager->Load();
        t.StepUntil([&] { return _restartManager->IsLoaded(); });
    }

    std::filesystem::path StateFile() const { return t.DataDir() / "GameState_2.gd"; }

    Game::GameStateSaveData ReadStateFile() const
    {
        std::ifstream file(StateFile(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Game::GameStateSaveData data;
        Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data);
        return data;
    }

    void WriteStateFile(const Game::GameStateSaveData& data) const
    {
        const std::vector<uint8_t> bytes = Framework::MsgPackEncode(data);
        std::ofstream out(StateFile(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    /// A saved player's record, saved `secondsAgo` before the wall clock's now.
    static Game::GameStateSaveData SavedPlayer(double secondsAgo, int32_t sessions = 4)
    {
        Game::GameStateSaveData data;
        data.saveTimestamp = Framework::TimeHelper::GetTimestamp() - secondsAgo;
        data.sessionsCount = sessions;
        data.currentFirstTimeFlowStep = 20;
        data.generalStats = Game::GameGeneralStatsData{7, 500.0, 900.0, 3, 2, 1, 4, 5, 6};
        data.retentionStats = Game::GameRetentionStatsData{data.saveTimestamp - 86400.0 * 3, 100.0f, 3};
        return data;
    }

    Game::FtueStateController& Ftue() { return *gameState->FtueState(); }

    static int CurrentStep() { return static_cast<int>(Game::FtueStateController::CurrentFirstTimeFlowStep()); }

    Framework::ModulesManager _gameManager;
    std::unique_ptr<Framework::ModulesManager> _restartManager;
    Game::GameStateModule* gameState = nullptr;
    Engagement::Missions::MissionsModule* missions = nullptr;
    Engagement::Deals::DealsModule* deals = nullptr;
    Game::IGameStatePurchases* purchases = nullptr;
    /// A record to find in "GameState_2.gd", saved that long before the game state loads.
    std::optional<Game::GameStateSaveData> savedRecord;
    double savedSecondsAgo = 0.0;
    bool withMissions = false;
    bool withDeals = false;
};

} // namespace Testing
