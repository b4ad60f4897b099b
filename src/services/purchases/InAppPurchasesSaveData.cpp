/*
 * Turns the purchase module's current state into a save record, and writes and reads that record
 * as MessagePack arrays. Fill gathers the discounts and deferred purchases from the module and
 * converts them through the constructors here. The formatters nest: the one for the whole record
 * hands its two lists to the formatters of their elements. Fields are told apart by position
 * alone, so the order in a Write must match the order in its Read, and a new field belongs at the
 * end. A shorter array leaves the fields it lacks at their defaults.
 */
#include "services/purchases/InAppPurchasesSaveData.h"

#include "framework/persistence/RewardConfigFormatter.h"
#include "framework/persistence/SavedNumber.h"
#include "framework/timers/TimeHelper.h"
#include "services/purchases/Discount.h"
#include "services/purchases/DiscountController.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesDiscountsController.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "services/purchases/InAppPurchasesSettings.h"

namespace Services::Purchases {

// A purchase whose product is null is stored under an empty key.
DeferredPurchaseData::DeferredPurchaseData(const DeferredPurchase& purchase)
    : key(purchase.Product() != nullptr ? purchase.Product()->Key() : std::string())
    , reward(Framework::RewardConfig::FromModel(purchase.Reward().get()))
{
    // With no scenes the optional stays unset, so the record carries nil instead of an empty list.
    if (!purchase.Scenes().empty())
    {
        scenes = purchase.Scenes();
    }
}

// The timer's end is converted to a wall-clock timestamp so that it keeps its meaning in a later
// run. A discount without an end timer gets 0.0.
DiscountData::DiscountData(const DiscountController& controller)
    : key(controller.Model().Key())
    , endTimestamp(
          controller.EndTimer() != nullptr
              ? Framework::TimeHelper::RealTimeToTimestamp(controller.EndTimer()->EndTime())
              : 0.0)
{ }

// Overwrites the record from the module's present state. Without a discounts controller, the
// activeDiscounts already held here are left as they were; the other two fields are replaced
// either way.
void InAppPurchasesSaveData::Fill(InAppPurchasesModule& module)
{
    if (const InAppPurchasesDiscountsController* discounts = module.DiscountsController())
    {
        std::vector<DiscountData> list;
        for (const DiscountController* controller : discounts->GetCurrentDiscountsWithPersistence())
        {
            list.emplace_back(*controller);
        }
        // When a controller exists but has nothing to keep, this stores an empty list, not an
        // unset one. Deferred purchases differ: they are unset when there are none.
        activeDiscounts = std::move(list);
    }
    const std::vector<DeferredPurchase>& deferred = module.Controller().DeferredPurchases();
    if (deferred.empty())
    {
        deferredPurchases.reset();
    }
    else
    {
        std::vector<DeferredPurchaseData> list;
        list.reserve(deferred.size());
        for (const DeferredPurchase& purchase : deferred)
        {
            list.emplace_back(purchase);
        }
        deferredPurchases = std::move(list);
    }
    grantedTransactions = module.GrantedTransactions();
}

// Scans in list order and the first match wins. The pointer leads into activeDiscounts, so it must
// not be used after a Fill or a Read replaces that list.
const DiscountData* InAppPurchasesSaveData::GetDiscountByKey(std::string_view key) const
{
    if (!activeDiscounts)
    {
        return nullptr;
    }
    for (const DiscountData& discount : *activeDiscounts)
    {
        if (discount.key == key)
        {
            return &discount;
        }
    }
    return nullptr;
}

} // namespace Services::Purchases

namespace Framework {

using Services::Purchases::DeferredPurchaseData;
using Services::Purchases::DiscountData;
using Services::Purchases::InAppPurchasesSaveData;

void MsgPackFormatter<DeferredPurchaseData>::Write(MsgPackWriter& writer, const DeferredPurchaseData& value)
{
    writer.ArrayHeader(3);
    writer.String(value.key);
    MsgPackFormatter<RewardConfig>::Write(writer, value.reward);
    MsgPackFormatter<std::optional<std::vector<std::string>>>::Write(writer, value.scenes);
}

bool MsgPackFormatter<DeferredPurchaseData>::Read(MsgPackReader& reader, DeferredPurchaseData& value)
{
    // The reset comes first so that no earlier value survives a nil, a short array or a failed
    // read. After a failure the fields read so far stay filled in.
    value = DeferredPurchaseData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // Each element is read only if the array is long enough: with a count of 1 the key is read,
    // and the reward and scenes keep their defaults.
    if (count >= 1 && !reader.Read(value.key))
    {
        return false;
    }
    if (count >= 2 && !MsgPackFormatter<RewardConfig>::Read(reader, value.reward))
    {
        return false;
    }
    if (count >= 3 && !MsgPackFormatter<std::optional<std::vector<std::string>>>::Read(reader, value.scenes))
    {
        return false;
    }
    // The last argument is the number of elements consumed here. A count of 5 passes 3, leaving
    // two unread, while a count of 2 passes 2.
    return EndRecord(reader, count, std::min<size_t>(count, 3));
}

void MsgPackFormatter<DiscountData>::Write(MsgPackWriter& writer, const DiscountData& value)
{
    writer.ArrayHeader(2);
    writer.String(value.key);
    writer.Double(value.endTimestamp);
}

bool MsgPackFormatter<DiscountData>::Read(MsgPackReader& reader, DiscountData& value)
{
    value = DiscountData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    if (count >= 1 && !reader.Read(value.key))
    {
        return false;
    }
    if (count >= 2 && !reader.Read(value.endTimestamp))
    {
        return false;
    }
    // This also runs when the element was absent, in which case the value is still the default
    // 0.0.
    value.endTimestamp = SaneSavedNumber(value.endTimestamp, 0.0, "end of a discount");
    return EndRecord(reader, count, std::min<size_t>(count, 2));
}

void MsgPackFormatter<InAppPurchasesSaveData>::Write(MsgPackWriter& writer, const InAppPurchasesSaveData& value)
{
    // One flag decides both the header's length and whether the third element follows. The two
    // must agree, or a reader would take the bytes after the record for part of it.
    const bool granted = !value.grantedTransactions.empty();
    writer.ArrayHeader(granted ? 3 : 2);
    MsgPackFormatter<std::optional<std::vector<DeferredPurchaseData>>>::Write(writer, value.deferredPurchases);
    MsgPackFormatter<std::optional<std::vector<DiscountData>>>::Write(writer, value.activeDiscounts);
    if (granted)
    {
        MsgPackFormatter<std::vector<std::string>>::Write(writer, value.grantedTransactions);
    }
}

bool MsgPackFormatter<InAppPurchasesSaveData>::Read(MsgPackReader& reader, InAppPurchasesSaveData& value)
{
    value = InAppPurchasesSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    if (count >= 1
        && !MsgPackFormatter<std::optional<std::vector<DeferredPurchaseData>>>::Read(reader, value.deferredPurchases))
    {
        return false;
    }
    if (count >= 2 && !MsgPackFormatter<std::optional<std::vector<DiscountData>>>::Read(reader, value.activeDiscounts))
    {
        return false;
    }
    // Two elements are what Write produces when nothing was granted, so the empty list left by the
    // reset is then the correct value.
    if (count >= 3 && !MsgPackFormatter<std::vector<std::string>>::Read(reader, value.grantedTransactions))
    {
        return false;
    }
    return EndRecord(reader, count, std::min<size_t>(count, 3));
}

} // namespace Framework
