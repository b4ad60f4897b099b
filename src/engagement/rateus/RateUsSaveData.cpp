/*
 * Moves the rating prompt's state between its controller and a MessagePack record. Fill copies the
 * live values into the struct, Write stores them as a positional array, and Read restores them in
 * the same order. The array holds no field names, so the order in Write and Read must stay equal.
 */
#include "engagement/rateus/RateUsSaveData.h"

#include "engagement/rateus/RateUsController.h"
#include "engagement/rateus/RateUsModule.h"
#include "framework/persistence/SavedNumber.h"

namespace Engagement::RateUs {

void RateUsSaveData::Fill(RateUsModule& module)
{
    // Without a controller the record keeps the values it already had.
    const RateUsController* controller = module.Controller();
    if (controller == nullptr)
    {
        return;
    }
    rateState = static_cast<int32_t>(controller->RateState());
    sessionsWithoutPopUp = controller->SessionsWithoutPopUp();
    timesDisplayed = controller->TimesDisplayed();
}

} // namespace Engagement::RateUs

namespace Framework {

using Engagement::RateUs::RateUsSaveData;

void MsgPackFormatter<RateUsSaveData>::Write(MsgPackWriter& writer, const RateUsSaveData& value)
{
    writer.ArrayHeader(3);
    writer.Int(value.rateState);
    writer.Int(value.sessionsWithoutPopUp);
    writer.Int(value.timesDisplayed);
}

bool MsgPackFormatter<RateUsSaveData>::Read(MsgPackReader& reader, RateUsSaveData& value)
{
    // Starts from defaults, so an array of two elements leaves timesDisplayed at 0.
    value = RateUsSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    if ((count >= 1 && !reader.Read(value.rateState)) || (count >= 2 && !reader.Read(value.sessionsWithoutPopUp))
        || (count >= 3 && !reader.Read(value.timesDisplayed)))
    {
        return false;
    }
    // Both counts pass through a check with 0 as second argument; rateState is kept as read.
    value.sessionsWithoutPopUp = SaneSavedNumber(value.sessionsWithoutPopUp, 0, "sessions since the rating question");
    value.timesDisplayed = SaneSavedNumber(value.timesDisplayed, 0, "times the rating question was shown");
    return EndRecord(reader, count, 3);
}

} // namespace Framework
