#pragma once

#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Object.h"

#include <string_view>
#include <vector>

namespace Services::Purchases {
class InAppPurchaseProduct;
}

namespace Engagement::Deals {

class Deal;

/// The deals' settings: the deals (keys unique) and where "Deals_<version>.gd" is kept. Fields:
/// "_deals" (deal asset names), then the persistence fields.
class DealsSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    /// The deals in settings order (deals that are gone are left out).
    std::vector<Deal*> Deals() const;

    /// The deal of that key; null when none.
    Deal* GetDealByKey(std::string_view key) const;

    /// The first deal sold by that product; null when none.
    Deal* GetDealByInAppPurchaseProduct(const Services::Purchases::InAppPurchaseProduct* product) const;

    void SetDeals(const std::vector<Deal*>& deals);

private:
    std::vector<Platform::Ref<Deal>> _deals;
};

} // namespace Engagement::Deals
