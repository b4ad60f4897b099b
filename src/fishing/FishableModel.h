#pragma once

#include "framework/blocks/IReward.h"
#include "platform/scene/DataAsset.h"

#include <memory>

namespace Fishing {

/// A catchable thing of the deep sea: what catching it pays and where its sprites sort among the
/// fishables. A model whose reward is a random reward is a chest; any other reward makes a fish.
/// Fields: "_reward" (a reward record), "_orderInLayer". Main thread only.
class FishableModel final : public Platform::DataAsset
{
public:
    FishableModel();
    ~FishableModel() override;

    /// Null for a model without a reward (a data fault logged when read).
    Framework::IReward* Reward() const { return _reward.get(); }

    int OrderInLayer() const { return _orderInLayer; }

    /// Whether it is caught as a chest (its reward is a random reward).
    bool IsChest() const;

    void SetReward(std::unique_ptr<Framework::IReward> reward) { _reward = std::move(reward); }

    void SetOrderInLayer(int order) { _orderInLayer = order; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    std::unique_ptr<Framework::IReward> _reward;
    int _orderInLayer = 0;
};

} // namespace Fishing
