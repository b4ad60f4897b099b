/*
 * Keeps the list of configured deals and finds them by key or by product. SetDeals, also used when
 * the asset is loaded, drops null entries and repeated keys. The list holds references whose deals
 * may go away, so both lookups go through Deals(), which leaves those out and keeps the order.
 */
#include "engagement/deals/DealsSettings.h"

#include "engagement/deals/Deal.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

#include <set>
#include <string>

namespace Engagement::Deals {

void DealsSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::PersistenceSettings::Deserialize(fields);
    std::vector<Deal*> deals;
    // When the list cannot be read, the deals set earlier stay.
    if (fields.ReadAssetList("_deals", deals))
    {
        SetDeals(deals);
    }
}

void DealsSettings::SetDeals(const std::vector<Deal*>& deals)
{
    // The new list replaces the old one, so keys are compared only within the list passed in.
    _deals.clear();
    std::set<std::string> keys;
    for (Deal* deal : deals)
    {
        if (deal == nullptr)
        {
            continue;
        }
        // A second deal of a key would share its save element and its session counter.
        if (!keys.insert(deal->Key()).second)
        {
            Framework::Log::Error(
                "DealsSettings", "{0} lists the deal {1} twice; the second is left out", Key(), deal->Key());
            continue;
        }
        _deals.emplace_back(deal);
    }
}

std::vector<Deal*> DealsSettings::Deals() const
{
    // The vector is built anew on each call; a caller can keep it while SetDeals changes the
    // settings.
    std::vector<Deal*> deals;
    deals.reserve(_deals.size());
    for (const auto& deal : _deals)
    {
        if (Deal* alive = deal.Get())
        {
            deals.push_back(alive);
        }
    }
    return deals;
}

Deal* DealsSettings::GetDealByKey(std::string_view key) const
{
    for (Deal* deal : Deals())
    {
        if (deal->Key() == key)
        {
            return deal;
        }
    }
    return nullptr;
}

Deal* DealsSettings::GetDealByInAppPurchaseProduct(const Services::Purchases::InAppPurchaseProduct* product) const
{
    if (product == nullptr)
    {
        return nullptr;
    }
    for (Deal* deal : Deals())
    {
        // Products match by address, so an equal product held in another object finds nothing.
        if (deal->IapProduct() == product)
        {
            return deal;
        }
    }
    return nullptr;
}

} // namespace Engagement::Deals
