#include "screens/shop/SpecialDiscountsSkin.h"

#include "platform/io/FieldReader.h"
#include "platform/ui/UiFields.h"

#include <algorithm>

namespace Screens::Shop {

void SpecialDiscountsSkin::Deserialize(const Platform::FieldReader& fields)
{
    DataAsset::Deserialize(fields);
    fields.Read("_hasShopHeader", _hasShopHeader);
    fields.Read("_hasShopColors", _hasShopColors);
    Platform::UI::ReadColor(fields, "_shopBackgroundColor", _shopBackgroundColor);
    Platform::UI::ReadColor(fields, "_shopTitlePanelColor", _shopTitlePanelColor);
    Platform::UI::ReadColor(fields, "_shopUpperStrokeColor", _shopUpperStrokeColor);
    fields.Read("_offLabel", _offLabel);
    if (fields.Read("_round", _round))
    {
        // A step of 0 would divide by zero; percentages are never rounded past a half.
        _round = std::clamp(_round, 1, 50);
    }
}

} // namespace Screens::Shop
