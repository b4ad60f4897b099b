#pragma once

#include "framework/blocks/IDynamicValue.h"
#include "framework/modules/Module.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engagement::Leaderboards {

class LeaderboardController;
class LeaderboardsModule;

/// One leaderboard of the games service and the value that is its score. Fields: "_androidId"
/// (the board's id in the games service), "_dynamicScore" (the name of a dynamic-value asset;
/// optional: a board without one never reports).
class LeaderboardModel final : public Platform::DataAsset
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    const std::string& Id() const { return _androidId; }

    Framework::IDynamicValue* DynamicScore() const;

    LeaderboardController* Controller() const { return _controller; }

    void Setup(LeaderboardController* controller) { _controller = controller; }

    void SetId(std::string id) { _androidId = std::move(id); }

    void SetDynamicScore(Framework::IDynamicValue* score)
    {
        _dynamicScore = score;
        _scoreFromAsset = false;
    }

private:
    std::string _androidId;
    Platform::Ref<Platform::DataAsset> _dynamicScoreAsset;
    Framework::IDynamicValue* _dynamicScore = nullptr;
    bool _scoreFromAsset = false;
    LeaderboardController* _controller = nullptr;
};

/// What the module asks of a platform's leaderboards.
class ILeaderboardsProvider
{
public:
    virtual ~ILeaderboardsProvider() = default;
    /// Prepares the runtime of every leaderboard of the module.
    virtual void Setup(LeaderboardsModule& module) = 0;
    /// Starts following the scores.
    virtual void Init() = 0;
    /// Opens the platform's screen of one leaderboard.
    virtual void ShowLeaderboardUI(const LeaderboardModel& leaderboard) = 0;
    /// Stops following the scores.
    virtual void Dispose() = 0;
};

/// The runtime of one leaderboard: reports its score whenever the value changes.
class LeaderboardController
{
public:
    LeaderboardController(LeaderboardsModule& context, LeaderboardModel& model);
    virtual ~LeaderboardController();
    LeaderboardController(const LeaderboardController&) = delete;
    LeaderboardController& operator=(const LeaderboardController&) = delete;

    /// Follows the model's score; nothing without one.
    void Init();
    void Dispose();

    /// Reports a whole-number score.
    virtual void SendScore(int64_t score) = 0;

    /// The score of a value: truncated toward zero and held within the signed 64-bit range;
    /// nothing for a value that is not a number.
    static std::optional<int64_t> ScoreOf(double value);

    LeaderboardModel& Model() const { return _model; }

protected:
    LeaderboardsModule& _context;
    LeaderboardModel& _model;

private:
    std::unique_ptr<Framework::IDynamicValueController> _scoreController;
    Platform::Subscription _scoreSubscription;
};

/// The leaderboard runtime over the games service.
class GamesServiceLeaderboardController final : public LeaderboardController
{
public:
    using LeaderboardController::LeaderboardController;

    void SendScore(int64_t score) override;
};

/// The leaderboards of the platform's games service.
class GamesServiceLeaderboardsProvider final : public ILeaderboardsProvider
{
public:
    void Setup(LeaderboardsModule& module) override;
    void Init() override;
    void ShowLeaderboardUI(const LeaderboardModel& leaderboard) override;
    void Dispose() override;

private:
    struct Board
    {
        /// Followed, so that a board released before the provider is not touched.
        Platform::Ref<LeaderboardModel> model;
        std::unique_ptr<GamesServiceLeaderboardController> controller;
    };

    LeaderboardsModule* _context = nullptr;
    std::vector<Board> _boards;
};

/// The module's settings. Fields: "_androidProvider" ({"type": "GamesServiceLeaderboardsProvider"},
/// the provider used here; that provider when absent), "_leaderboards" (asset names).
class LeaderboardsSettings final : public Platform::DataAsset
{
public:
    LeaderboardsSettings();
    ~LeaderboardsSettings() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    ILeaderboardsProvider& Provider() const { return *_androidProvider; }

    const std::vector<LeaderboardModel*>& Leaderboards() const { return _leaderboards; }

    void SetLeaderboards(std::vector<LeaderboardModel*> leaderboards) { _leaderboards = std::move(leaderboards); }

private:
    std::unique_ptr<ILeaderboardsProvider> _androidProvider;
    std::vector<LeaderboardModel*> _leaderboards;
};

/// Keeps the player's scores on the games service's leaderboards up to date. Field: "_settings"
/// (a `LeaderboardsSettings` asset). It has no save record and always initialises. Main thread
/// only.
class LeaderboardsModule final : public Framework::Module
{
public:
    LeaderboardsModule();
    ~LeaderboardsModule() override;

    bool StartsAlongsideEarlierModules() const override { return true; }

    void Deserialize(const Platform::FieldReader& fields) override;

    const LeaderboardsSettings& Settings() const;

    void SetSettings(LeaderboardsSettings* settings) { _settings = settings; }

    /// The provider; the settings screen opens its default board through it.
    ILeaderboardsProvider& Controller() const { return Settings().Provider(); }

    Framework::ICondition* InitCondition() const override { return nullptr; }

    void Stop() override;

protected:
    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    Platform::Ref<LeaderboardsSettings> _settings;
    // Made on first read when the asset names no settings, hence mutable.
    mutable std::unique_ptr<LeaderboardsSettings> _defaultSettings;
    bool _providerSetup = false;
};

} // namespace Engagement::Leaderboards
