/*
 * Holds the deals' saved record and its MessagePack form. Fill copies the state of the unlocked
 * deals into the record, through SetDealData for elements that exist already, while GetDealByKey
 * and CountPurchase work on the record alone and need no running deal. Each lookup stops at the
 * first element with the key, so a later duplicate is neither read nor changed. The formatters
 * write arrays of fixed length, and in reading leave fields beyond the announced count at their
 * defaults.
 */
#include "engagement/deals/DealsSaveData.h"

#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "framework/persistence/SavedNumber.h"

#include <algorithm>
#include <limits>

namespace Engagement::Deals {

const DealData* DealsSaveData::GetDealByKey(std::string_view key) const
{
    if (!unlockedDeals)
    {
        return nullptr;
    }
    for (const DealData& deal : *unlockedDeals)
    {
        if (deal.key && *deal.key == key)
        {
            // The pointer leads into the vector, so it must not be kept across a Fill, whose
            // appended elements can move the storage.
            return &deal;
        }
    }
    return nullptr;
}

bool DealsSaveData::CountPurchase(std::string_view key)
{
    if (!unlockedDeals)
    {
        return false;
    }
    for (DealData& deal : *unlockedDeals)
    {
        if (deal.key && *deal.key == key)
        {
            // The saved state is a plain integer, hence the cast; Cooldown, End or an unknown
            // number such as 7 all refuse the purchase.
            if (deal.state != static_cast<int32_t>(EDealState::Active))
            {
                return false;
            }
            // A damaged count reads as none; it never wraps past the top.
            deal.timesPurchased = std::max(deal.timesPurchased, 0);
            // A saved -3 has become 0 by now and ends as 1. At 2147483647 the count stays put, yet
            // the purchase still returns true.
            if (deal.timesPurchased < std::numeric_limits<int32_t>::max())
            {
                deal.timesPurchased++;
            }
            return true;
        }
    }
    return false;
}

void DealData::Set(const DealController& deal)
{
    key = deal.Key();
    state = static_cast<int32_t>(deal.State());
    currentTimerTimestamp = deal.CurrentTimerTimestamp();
    timesPurchased = deal.TimesPurchased();
}

bool DealsSaveData::SetDealData(const DealController& deal)
{
    if (!unlockedDeals)
    {
        return false;
    }
    for (DealData& data : *unlockedDeals)
    {
        if (data.key && *data.key == deal.Key())
        {
            data.Set(deal);
            return true;
        }
    }
    return false;
}

// With A and B in the record and B and C unlocked, B is overwritten, C is appended and A stays,
// giving A, B, C. Without a controller the record is left untouched.
void DealsSaveData::Fill(DealsModule& module)
{
    const DealsController* controller = module.Controller();
    if (controller == nullptr)
    {
        return;
    }
    const std::vector<DealController*> deals = controller->UnlockedDeals();
    if (!unlockedDeals)
    {
        // An empty list is created even when no deal is unlocked, so after a Fill the record holds
        // a list, which differs from the absent one of a new game.
        unlockedDeals.emplace();
        for (const DealController* deal : deals)
        {
            unlockedDeals->emplace_back(*deal);
        }
        return;
    }
    // New deals are gathered apart and appended after the loop, so SetDealData searches only the
    // elements that were there before.
    std::vector<DealData> added;
    for (const DealController* deal : deals)
    {
        if (!SetDealData(*deal))
        {
            added.emplace_back(*deal);
        }
    }
    unlockedDeals->insert(unlockedDeals->end(), added.begin(), added.end());
}

} // namespace Engagement::Deals

namespace Framework {

void MsgPackFormatter<Engagement::Deals::DealData>::Write(
    MsgPackWriter& writer, const Engagement::Deals::DealData& value)
{
    // The order of the writes is the file format: Read takes the elements by position, so both
    // must change together.
    writer.ArrayHeader(4);
    writer.String(value.key);
    writer.Int(value.state);
    writer.Double(value.currentTimerTimestamp);
    writer.Int(value.timesPurchased);
}

bool MsgPackFormatter<Engagement::Deals::DealData>::Read(MsgPackReader& reader, Engagement::Deals::DealData& value)
{
    // The reset matters for short arrays, because fields that are not read keep what is set here.
    value = {};
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    size_t read = 0;
    // Reads one element, or succeeds without touching the field once the announced count is used
    // up. With a count of 2, key and state are read, and the timer and the purchases stay 0.
    const auto next = [&](auto& out) {
        if (read >= count)
        {
            return true;
        }
        read++;
        return MsgPackFormatter<std::remove_reference_t<decltype(out)>>::Read(reader, out);
    };
    if (!(next(value.key) && next(value.state) && next(value.currentTimerTimestamp) && next(value.timesPurchased)))
    {
        return false;
    }
    value.currentTimerTimestamp = SaneSavedNumber(value.currentTimerTimestamp, 0.0, "timer of a deal");
    value.timesPurchased = SaneSavedNumber(value.timesPurchased, 0, "purchases of a deal");
    return EndRecord(reader, count, read);
}

void MsgPackFormatter<Engagement::Deals::DealsSaveData>::Write(
    MsgPackWriter& writer, const Engagement::Deals::DealsSaveData& value)
{
    writer.ArrayHeader(1);
    MsgPackFormatter<std::optional<std::vector<Engagement::Deals::DealData>>>::Write(writer, value.unlockedDeals);
}

bool MsgPackFormatter<Engagement::Deals::DealsSaveData>::Read(
    MsgPackReader& reader, Engagement::Deals::DealsSaveData& value)
{
    value = {};
    if (reader.IsNil())
    {
        // A nil record counts as a valid one with no list, the same as a new game.
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    size_t read = 0;
    if (count > 0)
    {
        if (!MsgPackFormatter<std::optional<std::vector<Engagement::Deals::DealData>>>::Read(
                reader, value.unlockedDeals))
        {
            return false;
        }
        read++;
    }
    // Records of the first release announce a second element they never wrote: a file that ends
    // after the array reads as complete.
    for (; read < count; read++)
    {
        if (reader.AtEnd())
        {
            break;
        }
        // Skip moves past a later element without decoding it, so a longer array still loads.
        if (!reader.Skip())
        {
            return false;
        }
    }
    return reader.Ok();
}

} // namespace Framework
