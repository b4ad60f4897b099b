#pragma once

#include "framework/blocks/IEquation.h"
#include "framework/blocks/IReward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class FieldReader;
}

namespace Fishing {

/// One weighted entry of a depth tier: the fishable's key and its weight.
struct RandomFishableChancesConfig
{
    std::string key;
    float chances = 0.0f;
};

/// One depth band: where it lies (world units below the surface), how many fishables it
/// receives and which ones.
struct FishableDepthTierConfig
{
    float minDepth = 0.0f;
    float maxDepth = 0.0f;
    int32_t minQuantity = 0;
    int32_t maxQuantity = 0;
    std::vector<RandomFishableChancesConfig> fishableChances;
};

/// A replacement of one fishable's reward.
struct FishableModelConfig
{
    std::unique_ptr<Framework::IReward> reward;
    std::string key;
};

/// The fishing game's settings as sent by remote configuration, read and checked apart from the
/// settings they replace. A member absent from the text stays empty and leaves the settings'
/// value alone.
struct FishingGameConfig
{
    /// The deepest band and dive the game accepts, in world units.
    static constexpr float kMaxDepth = 1000.0f;
    /// The most fishables one band may ask for.
    static constexpr int32_t kMaxQuantity = 200;
    static constexpr size_t kMaxTiers = 32;
    static constexpr size_t kMaxEntries = 64;
    /// The largest advert multiplier accepted; below 1 an advert would take currency away.
    static constexpr float kMaxMultiplier = 100.0f;

    std::optional<std::vector<FishableDepthTierConfig>> fishableDepthTierConfigs;
    std::unique_ptr<Framework::IEquation> fishingDepthEquation;
    std::unique_ptr<Framework::IEquation> maxRewardsEquation;
    std::optional<float> softCurrencyWatchVideoMultiplier;
    std::optional<float> hardCurrencyWatchVideoMultiplier;
    std::optional<float> spinWheelTicketsWatchVideoMultiplier;
    std::optional<std::vector<FishableModelConfig>> fishableModels;

    /// Reads every member of `root` and checks it. Nothing when any member present is bad
    /// (each fault logged under `context`), so that a record is used whole or not at all.
    static std::optional<FishingGameConfig> Read(const Platform::FieldReader& root, std::string_view context);

    /// Checks one band; false (logged under `context`) when its numbers are not a band.
    static bool IsValidTier(const FishableDepthTierConfig& tier, std::string_view context);

    static bool IsValidMultiplier(float multiplier);
};

} // namespace Fishing
