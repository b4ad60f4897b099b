/*
 * Loads one level's multiplier and builds its text and sprite names from the asset key. Loading
 * and code share one setter, which keeps the multiplier finite and at 0 or more.
 */
#include "engagement/piggybank/PiggyBankLevel.h"

#include "economy/currencies/TermsTable.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

#include <cmath>

namespace Engagement::PiggyBank {

void PiggyBankLevel::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    // The raw value is read into a local, so it reaches the field only through the setter's check.
    float value = _rewardMultiplier;
    fields.Read("_rewardMultiplier", value);
    SetRewardMultiplier(value);
}

void PiggyBankLevel::SetRewardMultiplier(float value)
{
    // NaN compares false with 0, so it needs the finite test. Here -0.5 and infinity become 0,
    // while 1.5 is kept.
    if (!std::isfinite(value) || value < 0.0f)
    {
        Framework::Log::Error("PiggyBankLevel", "{0}: a level multiplier must be a number, 0 or more", Key());
        value = 0.0f;
    }
    _rewardMultiplier = value;
}

std::string PiggyBankLevel::Name() const
{
    return Economy::TermsTable::Translate("PiggyBank_" + Key() + "_Name");
}

void PiggyBankLevel::SetIconSprite(Framework::Image& image) const
{
    // The key "Gold" gives "GoldIcon"; renaming a level asset therefore changes every sprite name
    // it asks for.
    Framework::AssetsHelper::SetSprite(Key() + "Icon", image);
}

void PiggyBankLevel::SetLargeIconSprite(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(Key() + "Icon_Large", image);
}

void PiggyBankLevel::SetPurchaseIconSprite(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(Key() + "PurchaseIcon", image);
}

void PiggyBankLevel::SetShopBackgroundSprite(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(Key() + "ShopBackground", image);
}

void PiggyBankLevel::SetPictureSprite(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(Key() + "Picture", image);
}

} // namespace Engagement::PiggyBank
