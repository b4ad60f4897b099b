#pragma once

#include "fishing/FishableDepthTier.h"
#include "framework/blocks/IEquation.h"
#include "framework/modules/ModuleSettings.h"
#include "platform/core/Object.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Framework {
class RemoteConfig;
}

namespace Fishing {

class FishableModel;
class FishingGameModule;
struct FishingGameConfig;

/// The rules of a fishing trip: how deep the hook dives, after how many catches it is reeled in,
/// which fishables live in which depth band, and how much a watched advert multiplies each
/// currency on the rewards screen. Fields: "_fishableDepthTiers" ([{"_minDepth", "_maxDepth",
/// "_minQuantity", "_maxQuantity", "_fishableChances": [{"_event": fishable key, "_chances"}]}]),
/// "_fishingDepthEquation", "_maxRewardsEquation" (equation records),
/// "_softCurrencyWatchVideoMultiplier", "_hardCurrencyWatchVideoMultiplier",
/// "_spinWheelTicketsWatchVideoMultiplier", "_useRemoteConfig", "_remoteConfig",
/// "_allFishableModels", then the module settings' own. Remote JSON under the module key followed
/// by "Settings": {"fishableDepthTierConfigs": [{"minDepth", "maxDepth", "minQuantity",
/// "maxQuantity", "fishableChances": [{"key", "chances"}]}], "fishingDepthEquationConfig",
/// "maxRewardsEquationConfig" ({"type", "data"}), the three "...WatchVideoMultiplier" numbers,
/// "fishableModels": [{"rewardConfig": {"type", "data"}, "key"}]}. Main thread only.
class FishingGameSettings final : public Framework::ModuleSettings
{
public:
    static constexpr size_t kMaxRemoteText = size_t{64} * 1024;

    FishingGameSettings();
    ~FishingGameSettings() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    std::vector<FishableDepthTier>& FishableDepthTiers() { return _fishableDepthTiers; }

    const std::vector<FishableDepthTier>& FishableDepthTiers() const { return _fishableDepthTiers; }

    /// Null when the data names none (the trip then dives to 0).
    Framework::IEquation* FishingDepthEquation() const { return _fishingDepthEquation.get(); }

    /// Null when the data names none (the first catch then ends the trip).
    Framework::IEquation* MaxRewardsEquation() const { return _maxRewardsEquation.get(); }

    float SoftCurrencyWatchVideoMultiplier() const { return _softCurrencyWatchVideoMultiplier; }

    float HardCurrencyWatchVideoMultiplier() const { return _hardCurrencyWatchVideoMultiplier; }

    float SpinWheelTicketsWatchVideoMultiplier() const { return _spinWheelTicketsWatchVideoMultiplier; }

    /// Every fishable the tiers may name (those still loaded).
    std::vector<FishableModel*> AllFishableModels() const;

    bool IsSetup() const { return _isSetup; }

    /// Applies the remote configuration once per loaded settings asset.
    void Setup(const FishingGameModule& module);
    /// Parses and applies a remote text; an empty text changes nothing. Answers whether it was
    /// applied: a text that is not one JSON object, or has any bad member, changes nothing
    /// (logged).
    bool FromJson(std::string_view json);
    /// Applies a checked record: only the members it holds.
    void FromConfig(FishingGameConfig& config);

    void SetRemoteConfig(Framework::RemoteConfig* remote, bool use);
    void
    SetEquations(std::unique_ptr<Framework::IEquation> fishingDepth, std::unique_ptr<Framework::IEquation> maxRewards);

private:
    std::vector<FishableDepthTier> _fishableDepthTiers;
    std::unique_ptr<Framework::IEquation> _fishingDepthEquation;
    std::unique_ptr<Framework::IEquation> _maxRewardsEquation;
    float _softCurrencyWatchVideoMultiplier = 2.0f;
    float _hardCurrencyWatchVideoMultiplier = 2.0f;
    float _spinWheelTicketsWatchVideoMultiplier = 2.0f;
    bool _useRemoteConfig = true;
    Platform::Ref<Framework::RemoteConfig> _remoteConfig;
    std::vector<Platform::Ref<FishableModel>> _allFishableModels;
    bool _isSetup = false;
};

} // namespace Fishing
