/*
 * Reads the shop's remote record into plain structs, checking shapes and reporting errors through
 * the reader. ShopConfig::Read takes its three lists in turn through ReadList, which calls each
 * entry's own Read, and the first false ends the whole read. A failed read can leave the structs
 * partly filled, so their contents count only after true.
 */
#include "game/state/ShopConfig.h"

#include "framework/config/RecordReader.h"
#include "platform/io/FieldReader.h"

namespace Game {

namespace {
// A missing or null list counts as empty and succeeds; any other value that is not an array is an
// error. Reading stops at the first bad entry: if the third of five fails, out keeps two and the
// answer is false.
template <typename T>
bool ReadList(const Platform::FieldReader& data, std::string_view key, std::vector<T>& out)
{
    out.clear();
    const Platform::FieldReader list = data.Child(key);
    if (!list.IsValid() || list.IsNull())
    {
        return true;
    }
    if (!list.IsArray())
    {
        list.Error("should be an array");
        return false;
    }
    out.reserve(list.Size());
    for (size_t i = 0; i < list.Size(); i++)
    {
        T entry;
        if (!entry.Read(list.At(i)))
        {
            return false;
        }
        out.push_back(std::move(entry));
    }
    return true;
}
} // namespace

bool TimeJumpConfig::Read(const Platform::FieldReader& data)
{
    if (!data.IsObject())
    {
        data.Error("a time jump should be an object");
        return false;
    }
    Framework::RecordReader fields(data);
    fields("time", time);
    fields("useMinReward", useMinReward);
    if (data.Has("priceConfig"))
    {
        priceConfig = Framework::PriceConfig::Read(data.Child("priceConfig"));
    }
    return fields.Ok();
}

bool CurrencyPackConfig::Read(const Platform::FieldReader& data)
{
    if (!data.IsObject())
    {
        data.Error("a currency pack should be an object");
        return false;
    }
    Framework::RecordReader fields(data);
    fields("isFree", isFree);
    fields("inAppPurchasesModule", inAppPurchasesModule);
    fields("productKey", productKey);
    fields("economyModule", economyModule);
    fields("currency", currency);
    fields("rewardValue", rewardValue);
    int tagValue = static_cast<int>(tag);
    fields("tag", tagValue);
    // Tested while still signed, because -1 cast to uint32_t would become 4294967295.
    if (tagValue < 0)
    {
        data.Error("a pack's tag cannot be negative");
        return false;
    }
    tag = static_cast<uint32_t>(tagValue);
    return fields.Ok();
}

bool ShopConfig::Read(const Platform::FieldReader& data)
{
    if (!data.IsObject())
    {
        data.Error("the shop's record should be an object");
        return false;
    }
    return ReadList(data, "timeJumps", timeJumps) && ReadList(data, "hardCurrencyPacks", hardCurrencyPacks)
        && ReadList(data, "spinWheelTicketsPacks", spinWheelTicketsPacks);
}

} // namespace Game
