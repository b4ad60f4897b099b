#pragma once

#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <cstdint>
#include <string>

namespace Economy {
class CurrencyController;
}

namespace Platform::UI {
class Image;
}

namespace Framework {
using Image = Platform::UI::Image;
}

namespace Game {

struct CurrencyPackConfig;

/// An amount of one currency sold through the store or given free; its key is the asset's name.
/// Fields: "_overrideViewKey", "_viewKey", "_isFree", "_iapProduct" (the product asset),
/// "_currency" (the currency asset), "_rewardValue", "_tag" (0 none, 1 most popular, 2 best value).
class CurrencyPack : public Platform::DataAsset
{
public:
    enum class ETag : uint32_t
    {
        None = 0,
        MostPopular = 1,
        BestValue = 2,
    };

    static constexpr std::string_view kDefaultEconomyModule = "Economy";
    static constexpr std::string_view kDefaultInAppPurchasesModule = "InAppPurchases";

    std::string ViewKey() const { return _overrideViewKey ? _viewKey : Key(); }

    bool IsFree() const { return _isFree; }

    /// The store product that sells the pack; null for none.
    Platform::DataAsset* IapProduct() const { return _iapProduct.Get(); }

    Economy::CurrencyController* Currency() const { return _currency.Get(); }

    int RewardValue() const { return _rewardValue; }

    ETag Tag() const { return _tag; }

    /// Loads the sprite named by the view key into the image.
    void SetIcon(Framework::Image& image) const;

    /// Takes a remote record: flag, amount and tag at once; the currency and the product once
    /// their modules have been found (a later frame).
    void FromConfig(const CurrencyPackConfig& config);

    void Deserialize(const Platform::FieldReader& fields) override;

    /// For packs made in code (tests).
    void Set(Economy::CurrencyController* currency, int rewardValue, Platform::DataAsset* product = nullptr);

private:
    bool _overrideViewKey = false;
    std::string _viewKey;
    bool _isFree = false;
    Platform::Ref<Platform::DataAsset> _iapProduct;
    Platform::Ref<Economy::CurrencyController> _currency;
    int _rewardValue = 0;
    ETag _tag = ETag::None;
};

} // namespace Game
