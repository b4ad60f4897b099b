#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The save records of the game's first save-file version. They are only read, by the upgraders
/// that turn them into the current records at start-up.
namespace Game::Deprecated {

struct DealsSaveData_v1
{
    std::optional<std::string> currentDealKey;
    double currendDealEndTimestamp = 0.0;

    bool operator==(const DealsSaveData_v1&) const = default;
};

/// One amount per currency, in the economy settings' order.
struct EconomySaveData_v1
{
    std::optional<std::vector<double>> currenciesValues;

    bool operator==(const EconomySaveData_v1&) const = default;
};

struct MissionData_v1
{
    std::optional<std::string> key;
    int32_t index = 0;
    uint32_t completeValue = 0;
    uint32_t progress = 0;
    bool cycled = false;
    bool viewed = false;

    bool operator==(const MissionData_v1&) const = default;
};

struct MissionsSaveData_v1
{
    std::optional<std::vector<MissionData_v1>> currentMissions;
    int32_t currentProgressiveMissionIndex = 0;

    bool operator==(const MissionsSaveData_v1&) const = default;
};

struct GameStateSaveData_v1
{
    double saveTimestamp = 0.0;
    int32_t sessionsCount = 0;
    int32_t totalRewardedAdsCompleted = 0;
    double totalSoftCurrencyEarned = 0.0;
    int32_t currentFirstTimeFlowStep = 0;
    double maxSoftCurrency = 0.0;
    uint32_t maxAllGeneratorsLevel = 0;
    int32_t totalImproveGeneratorsPurchased = 0;
    int32_t totalDynamicInteractiveElementsTouched = 0;
    int32_t totalTemporaryBoostAdded = 0;
    int32_t totalWheelSpined = 0;
    // Counters of features the game no longer has; read to keep the positions, then dropped.
    int32_t totalDailyMissionsRewardTaken = 0;
    int32_t totalCommonCardsUpgraded = 0;
    int32_t totalRareCardsUpgraded = 0;
    int32_t totalEpicCardsUpgraded = 0;
    int32_t totalLegendaryCardsUpgraded = 0;
    int32_t totalWoodChestOpened = 0;
    int32_t totalSilverChestOpened = 0;
    int32_t totalGoldChestOpened = 0;
    int32_t totalEpicChestOpened = 0;
    int32_t totalLegendaryChestOpened = 0;

    bool operator==(const GameStateSaveData_v1&) const = default;
};

} // namespace Game::Deprecated

namespace Framework {

/// [current deal key (str or nil), its end timestamp (float64)].
template <>
struct MsgPackFormatter<Game::Deprecated::DealsSaveData_v1>
{
    static void Write(MsgPackWriter& writer, const Game::Deprecated::DealsSaveData_v1& value);
    static bool Read(MsgPackReader& reader, Game::Deprecated::DealsSaveData_v1& value);
};

/// [amounts (nil or an array of float64)].
template <>
struct MsgPackFormatter<Game::Deprecated::EconomySaveData_v1>
{
    static void Write(MsgPackWriter& writer, const Game::Deprecated::EconomySaveData_v1& value);
    static bool Read(MsgPackReader& reader, Game::Deprecated::EconomySaveData_v1& value);
};

/// [key, index (int32), complete value (uint32), progress (uint32), cycled, viewed].
template <>
struct MsgPackFormatter<Game::Deprecated::MissionData_v1>
{
    static void Write(MsgPackWriter& writer, const Game::Deprecated::MissionData_v1& value);
    static bool Read(MsgPackReader& reader, Game::Deprecated::MissionData_v1& value);
};

/// [current missions (nil or array), progressive mission index (int32)].
template <>
struct MsgPackFormatter<Game::Deprecated::MissionsSaveData_v1>
{
    static void Write(MsgPackWriter& writer, const Game::Deprecated::MissionsSaveData_v1& value);
    static bool Read(MsgPackReader& reader, Game::Deprecated::MissionsSaveData_v1& value);
};

/// 21 elements. The sessions element was a boolean in some old files: true reads as 0 sessions,
/// false as 1.
template <>
struct MsgPackFormatter<Game::Deprecated::GameStateSaveData_v1>
{
    static void Write(MsgPackWriter& writer, const Game::Deprecated::GameStateSaveData_v1& value);
    static bool Read(MsgPackReader& reader, Game::Deprecated::GameStateSaveData_v1& value);
};

} // namespace Framework
