/*
 * Holds one band of depth with the fishables that may appear in it and their weights. Setup copies
 * the ranges and resolves the configured keys to models; after that the tier answers random draws
 * for quantity, depth and fishable. The sum of the weights is worked out when first needed and
 * kept until the next Setup.
 */
#include "fishing/FishableDepthTier.h"

#include "fishing/FishableModel.h"
#include "framework/log/Log.h"

namespace Fishing {

float FishableDepthTier::TotalChances()
{
    // Written as a negated test so that NaN also leads to a new sum, like the -1 left by Setup.
    // Weights of 3 and 1 give 4; a sum of 0 is worked out again on each call.
    if (!(_totalChances > 0.0f))
    {
        float total = 0.0f;
        for (const RandomFishableChances& entry : _fishableChances)
        {
            total += entry.Chances();
        }
        _totalChances = total;
    }
    return _totalChances;
}

void FishableDepthTier::Setup(
    const FishableDepthTierConfig& config, std::span<FishableModel* const> allFishableModels, std::string_view context)
{
    _minDepth = config.minDepth;
    _maxDepth = config.maxDepth;
    _minQuantity = config.minQuantity;
    _maxQuantity = config.maxQuantity;
    _fishableChances.clear();
    for (const RandomFishableChancesConfig& chance : config.fishableChances)
    {
        FishableModel* model = nullptr;
        for (FishableModel* candidate : allFishableModels)
        {
            // The first model with the key wins if several share it.
            if (candidate != nullptr && candidate->Key() == chance.key)
            {
                model = candidate;
                break;
            }
        }
        if (model == nullptr)
        {
            Framework::Log::Error(
                "FishableDepthTier",
                "{0}: the depth tier names \"{1}\", which is no fishable; left out",
                context,
                chance.key);
            // A dropped entry adds nothing to the total, so the remaining ones share its part of
            // the chances.
            continue;
        }
        _fishableChances.emplace_back(chance.chances, model);
    }
    // Marks the sum as out of date; without this a second Setup would draw with the old total.
    _totalChances = -1.0f;
}

int FishableDepthTier::GetQuantity() const
{
    return Framework::RandomHelper::Range(_minQuantity, _maxQuantity);
}

float FishableDepthTier::GetDepth() const
{
    return Framework::RandomHelper::Range(_minDepth, _maxDepth);
}

// Draws one fishable by weight, or null when the tier has no entries or the draw yields none, so
// callers have to check. The pointers gathered here point into the tier's own list and serve for
// this call only.
FishableModel* FishableDepthTier::Pick()
{
    if (_fishableChances.empty())
    {
        return nullptr;
    }
    std::vector<Framework::IPickChances<FishableModel>*> entries;
    entries.reserve(_fishableChances.size());
    for (RandomFishableChances& entry : _fishableChances)
    {
        entries.push_back(&entry);
    }
    auto* picked = dynamic_cast<RandomFishableChances*>(Framework::RandomHelper::PickWithChances(
        std::span<Framework::IPickChances<FishableModel>* const>(entries), TotalChances()));
    return picked != nullptr ? picked->Pick() : nullptr;
}

} // namespace Fishing
