/*
 * Captures the end of a running boost and stores it as a MessagePack array with one number. Fill
 * asks the module's controller for the end time, and the formatter below writes and reads the
 * resulting timestamp.
 */
#include "economy/boost/TemporaryBoostSaveData.h"

#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "framework/timers/TimeHelper.h"

namespace Economy::Boost {

void TemporaryBoostSaveData::Fill(TemporaryBoostModule& context)
{
    const TemporaryBoostController* controller = context.Controller();
    // A module without a controller is treated like one without a running boost: both give 0.
    _activeBoostEndTimestamp = controller != nullptr && controller->IsBoostActive()
        ? Framework::TimeHelper::RealTimeToTimestamp(controller->ActiveBoostEndTime())
        : 0.0;
}

} // namespace Economy::Boost

namespace Framework {

void MsgPackFormatter<Economy::Boost::TemporaryBoostSaveData>::Write(
    MsgPackWriter& writer, const Economy::Boost::TemporaryBoostSaveData& value)
{
    writer.ArrayHeader(1);
    writer.Double(value._activeBoostEndTimestamp);
}

bool MsgPackFormatter<Economy::Boost::TemporaryBoostSaveData>::Read(
    MsgPackReader& reader, Economy::Boost::TemporaryBoostSaveData& value)
{
    // Starting from a default record means that nil or an empty array gives 0 and not what the
    // caller's object held before.
    value = Economy::Boost::TemporaryBoostSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    if (count >= 1 && !reader.Read(value._activeBoostEndTimestamp))
    {
        return false;
    }
    return EndRecord(reader, count, 1);
}

} // namespace Framework
