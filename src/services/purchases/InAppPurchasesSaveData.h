#pragma once

#include "framework/config/ConfigRecord.h"
#include "framework/persistence/MsgPack.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Services::Purchases {

class DeferredPurchase;
class DiscountController;
class InAppPurchasesModule;

/// A reward waiting for a payment: the product's key, the reward as its record and the scenes
/// where it may be granted (none: any scene).
struct DeferredPurchaseData
{
    std::string key;
    Framework::RewardConfig reward;
    std::optional<std::vector<std::string>> scenes;

    DeferredPurchaseData() = default;
    explicit DeferredPurchaseData(const DeferredPurchase& purchase);

    bool operator==(const DeferredPurchaseData&) const = default;
};

/// A running discount that began through a condition, and when it ends (a wall-clock
/// timestamp: seconds since 1900-01-01 UTC).
struct DiscountData
{
    std::string key;
    double endTimestamp = 0.0;

    DiscountData() = default;

    DiscountData(std::string discountKey, double end)
        : key(std::move(discountKey))
        , endTimestamp(end)
    { }

    explicit DiscountData(const DiscountController& controller);

    bool operator==(const DiscountData&) const = default;
};

/// The purchase module's save record: the deferred purchases (none when there are none), the
/// running condition-begun discounts, and the transactions whose grant is saved but whose
/// confirmation may not have reached the store.
struct InAppPurchasesSaveData
{
    std::optional<std::vector<DeferredPurchaseData>> deferredPurchases;
    std::optional<std::vector<DiscountData>> activeDiscounts;
    std::vector<std::string> grantedTransactions;

    /// Takes the provider's deferred purchases, the discounts to keep and the granted
    /// transactions from the module.
    void Fill(InAppPurchasesModule& module);
    /// The saved discount of that key; null when there is none.
    const DiscountData* GetDiscountByKey(std::string_view key) const;

    bool operator==(const InAppPurchasesSaveData&) const = default;
};

} // namespace Services::Purchases

namespace Framework {

/// [key, [type, data], scenes or nil].
template <>
struct MsgPackFormatter<Services::Purchases::DeferredPurchaseData>
{
    static void Write(MsgPackWriter& writer, const Services::Purchases::DeferredPurchaseData& value);
    static bool Read(MsgPackReader& reader, Services::Purchases::DeferredPurchaseData& value);
};

/// [key, end timestamp as float64].
template <>
struct MsgPackFormatter<Services::Purchases::DiscountData>
{
    static void Write(MsgPackWriter& writer, const Services::Purchases::DiscountData& value);
    static bool Read(MsgPackReader& reader, Services::Purchases::DiscountData& value);
};

/// [deferred purchases or nil, discounts or nil], and a third element (the granted
/// transactions) only while there are some, which older readers skip.
template <>
struct MsgPackFormatter<Services::Purchases::InAppPurchasesSaveData>
{
    static void Write(MsgPackWriter& writer, const Services::Purchases::InAppPurchasesSaveData& value);
    static bool Read(MsgPackReader& reader, Services::Purchases::InAppPurchasesSaveData& value);
};

} // namespace Framework

namespace Services::Purchases {
using InAppPurchasesSaveDataFormatter = Framework::MsgPackFormatter<InAppPurchasesSaveData>;
using DeferredPurchaseDataFormatter = Framework::MsgPackFormatter<DeferredPurchaseData>;
using DiscountDataFormatter = Framework::MsgPackFormatter<DiscountData>;
} // namespace Services::Purchases
