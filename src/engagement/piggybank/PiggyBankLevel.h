#pragma once

#include "platform/scene/DataAsset.h"

#include <string>

namespace Platform::UI {
class Image;
}

namespace Framework {
using Image = Platform::UI::Image;
}

namespace Engagement::PiggyBank {

/// One level of the piggy bank: what it adds to the crack's reward multiplier. Field:
/// "_rewardMultiplier".
class PiggyBankLevel final : public Platform::DataAsset
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    float RewardMultiplier() const { return _rewardMultiplier; }

    void SetRewardMultiplier(float value);

    /// The translation of "PiggyBank_<key>_Name".
    std::string Name() const;

    void SetIconSprite(Framework::Image& image) const;
    void SetLargeIconSprite(Framework::Image& image) const;
    void SetPurchaseIconSprite(Framework::Image& image) const;
    void SetShopBackgroundSprite(Framework::Image& image) const;
    void SetPictureSprite(Framework::Image& image) const;

private:
    float _rewardMultiplier = 0.0f;
};

} // namespace Engagement::PiggyBank
