#pragma once

#include "framework/rewards/FrameworkRewards.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <vector>

namespace Game {

/// One offer of a day of weekly offers: a weighted table of special-fish rewards from which one
/// fish is drawn, and whether that fish is paid with adverts. Fields: "_rewardsChances" (array
/// of {"rewardConfig", "chances", "cacheController"}), "_purchaseWithAds".
class SpecialFishesSlot final : public Platform::DataAsset
{
public:
    static constexpr size_t kMaxEntries = 64;

    void Deserialize(const Platform::FieldReader& fields) override;

    const std::vector<std::unique_ptr<Framework::RandomRewardChances>>& RewardsChances() const
    {
        return _rewardsChances;
    }

    bool PurchaseWithAds() const { return _purchaseWithAds; }

    void AddRewardChances(std::unique_ptr<Framework::RandomRewardChances> entry)
    {
        _rewardsChances.push_back(std::move(entry));
    }

    void SetPurchaseWithAds(bool value) { _purchaseWithAds = value; }

    /// The reward controller of an entry drawn by weight; null (logged) when there is none.
    Framework::IRewardController* DrawRewardController() const;

private:
    std::vector<std::unique_ptr<Framework::RandomRewardChances>> _rewardsChances;
    bool _purchaseWithAds = false;
};

} // namespace Game
