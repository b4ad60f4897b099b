#include "engagement/deals/DealsSaveData.h"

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
            return &deal;
        }
    }
    return nullptr;
}

} // namespace Engagement::Deals

namespace Framework {

void MsgPackFormatter<Engagement::Deals::DealData>::Write(
    MsgPackWriter& writer, const Engagement::Deals::DealData& value)
{
    writer.ArrayHeader(4);
    writer.String(value.key);
    writer.Int(value.state);
    writer.Double(value.currentTimerTimestamp);
    writer.Int(value.timesPurchased);
}

bool MsgPackFormatter<Engagement::Deals::DealData>::Read(MsgPackReader& reader, Engagement::Deals::DealData& value)
{
    value = {};
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    size_t read = 0;
    const auto next = [&](auto& out) {
        if (read >= count)
        {
            return true;
        }
        read++;
        return MsgPackFormatter<std::remove_reference_t<decltype(out)>>::Read(reader, out);
    };
    return next(value.key) && next(value.state) && next(value.currentTimerTimestamp) && next(value.timesPurchased)
        && EndRecord(reader, count, read);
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
    return EndRecord(reader, count, read);
}

} // namespace Framework
