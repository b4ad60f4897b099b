#pragma once

#include "platform/render/Color.h"
#include "platform/scene/DataAsset.h"

#include <string>

namespace Screens::Shop {

/// How the store dresses itself while a discount runs, named after the discount it dresses (the
/// fallback for a discount without one of its own is "DefaultDiscountSkin"). Fields:
/// "_hasShopHeader" (a banner "<skin>ShopBanner" on top of the shop), "_hasShopColors",
/// "_shopBackgroundColor", "_shopTitlePanelColor", "_shopUpperStrokeColor", "_offLabel" (the
/// sprite price buttons show on discounted products), "_round" (the step the "OFF" percentages
/// are rounded to, 5).
class SpecialDiscountsSkin final : public Platform::DataAsset
{
public:
    static constexpr const char* kDefaultSkin = "DefaultDiscountSkin";

    bool HasShopHeader() const { return _hasShopHeader; }

    bool HasShopColors() const { return _hasShopColors; }

    Platform::Render::Color ShopBackgroundColor() const { return _shopBackgroundColor; }

    Platform::Render::Color ShopTitlePanelColor() const { return _shopTitlePanelColor; }

    Platform::Render::Color ShopUpperStrokeColor() const { return _shopUpperStrokeColor; }

    const std::string& OffLabel() const { return _offLabel; }

    int Round() const { return _round; }

    /// The banner's template.
    std::string ShopHeaderKey() const { return Key() + "ShopBanner"; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    bool _hasShopHeader = false;
    bool _hasShopColors = false;
    Platform::Render::Color _shopBackgroundColor;
    Platform::Render::Color _shopTitlePanelColor;
    Platform::Render::Color _shopUpperStrokeColor;
    std::string _offLabel;
    int _round = 5;
};

} // namespace Screens::Shop
