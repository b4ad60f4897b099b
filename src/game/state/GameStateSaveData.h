#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <optional>

namespace Game {

class GameStateModule;

/// The player's lifetime counters inside the game-state record.
struct GameGeneralStatsData
{
    uint32_t maxAllGeneratorsLevel = 0;
    double maxSoftCurrency = 0.0;
    double totalSoftCurrencyEarned = 0.0;
    int32_t totalImproveGeneratorsPurchased = 0;
    int32_t totalDynamicInteractiveElementsTouched = 0;
    int32_t totalTemporaryBoostAdded = 0;
    int32_t totalWheelSpined = 0;
    int32_t totalRewardedAdsCompleted = 0;
    int32_t totalSpecialEventRedeemed = 0;

    bool operator==(const GameGeneralStatsData&) const = default;
};

/// When the player first opened the game, how long and on how many days they have played.
struct GameRetentionStatsData
{
    double firstOpenTimestamp = 0.0;
    float gameSeconds = 0.0f;
    uint32_t daysPlayed = 0;

    bool operator==(const GameRetentionStatsData&) const = default;
};

/// The game-state record ("GameState_2.gd"). The payer flag is not kept: it is derived again from
/// the no-adverts flag at every start.
struct GameStateSaveData
{
    double saveTimestamp = 0.0;
    int32_t sessionsCount = 0;
    int32_t currentFirstTimeFlowStep = 0;
    bool noAds = false;
    std::optional<GameGeneralStatsData> generalStats;
    std::optional<GameRetentionStatsData> retentionStats;

    /// Takes the process-wide game state, the first-time-flow step and the time now.
    void Fill(GameStateModule& context);

    bool operator==(const GameStateSaveData&) const = default;
};

} // namespace Game

namespace Framework {

/// [max all-generators level (uint32), max soft currency (float64), total soft currency earned
/// (float64), then six int32 counters]. Any length reads: extra elements are skipped, missing ones
/// keep their defaults.
template <>
struct MsgPackFormatter<Game::GameGeneralStatsData>
{
    static void Write(MsgPackWriter& writer, const Game::GameGeneralStatsData& value);
    static bool Read(MsgPackReader& reader, Game::GameGeneralStatsData& value);
};

/// [first open timestamp (float64), game seconds (float32), days played (uint32)].
template <>
struct MsgPackFormatter<Game::GameRetentionStatsData>
{
    static void Write(MsgPackWriter& writer, const Game::GameRetentionStatsData& value);
    static bool Read(MsgPackReader& reader, Game::GameRetentionStatsData& value);
};

/// [save timestamp (float64), sessions (int32), first-time-flow step (int32), no adverts (bool),
/// general stats or nil, retention stats or nil].
template <>
struct MsgPackFormatter<Game::GameStateSaveData>
{
    static void Write(MsgPackWriter& writer, const Game::GameStateSaveData& value);
    static bool Read(MsgPackReader& reader, Game::GameStateSaveData& value);
};

} // namespace Framework
