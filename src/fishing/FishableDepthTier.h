#pragma once

#include "fishing/FishableModel.h"
#include "fishing/FishingGameConfig.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Fishing {

/// One weighted entry of a depth tier: a fishable and its weight.
class RandomFishableChances final : public Framework::IPickChances<FishableModel>
{
public:
    RandomFishableChances(float chances, FishableModel* model)
        : _event(model)
        , _chances(chances)
    { }

    /// Null once the model is gone.
    FishableModel* Pick() const { return _event.Get(); }

    float Chances() const override { return _chances; }

private:
    Platform::Ref<FishableModel> _event;
    float _chances = 0.0f;
};

/// A depth band of the sea with the fishables it receives. Main thread only.
class FishableDepthTier final
{
public:
    float MinDepth() const { return _minDepth; }

    float MaxDepth() const { return _maxDepth; }

    int32_t MinQuantity() const { return _minQuantity; }

    int32_t MaxQuantity() const { return _maxQuantity; }

    const std::vector<RandomFishableChances>& FishableChances() const { return _fishableChances; }

    /// The sum of the weights, summed again while it is not above 0.
    float TotalChances();

    /// Takes a checked band and its entries; an entry whose key names none of `allFishableModels`
    /// is left out with an error, so that every entry has a model.
    void Setup(
        const FishableDepthTierConfig& config, std::span<FishableModel* const> allFishableModels,
        std::string_view context);

    /// A count from the minimum up to but not including the maximum (the minimum when equal).
    int GetQuantity() const;
    /// A depth anywhere in the band, both ends included.
    float GetDepth() const;
    /// A fishable drawn by weight; null when the tier has no entry (nothing to spawn).
    FishableModel* Pick();

private:
    float _minDepth = 0.0f;
    float _maxDepth = 0.0f;
    int32_t _minQuantity = 0;
    int32_t _maxQuantity = 0;
    std::vector<RandomFishableChances> _fishableChances;
    float _totalChances = -1.0f;
};

} // namespace Fishing
