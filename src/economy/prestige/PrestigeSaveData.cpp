/*
 * Moves the prestige record between the controller and its MessagePack form. Fill takes a snapshot
 * of the controller, Write stores it as an array of three, and Read rebuilds it by position.
 */
#include "economy/prestige/PrestigeSaveData.h"

#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"

namespace Economy::Prestige {

// Without a controller the record keeps the values it had.
void PrestigeSaveData::Fill(PrestigeModule& module)
{
    if (const PrestigeController* controller = module.Controller())
    {
        _prestigeCount = controller->PrestigesCount();
        _lastPrestigeCurrency = controller->LastPrestigeCurrency();
        _currentExchangeCurrency = controller->CurrentExchangeCurrency();
    }
}

} // namespace Economy::Prestige

namespace Framework {

void MsgPackFormatter<Economy::Prestige::PrestigeSaveData>::Write(
    MsgPackWriter& writer, const Economy::Prestige::PrestigeSaveData& value)
{
    // The order and the header count must match Read, since the elements carry no names.
    writer.ArrayHeader(3);
    writer.Int(value._prestigeCount);
    writer.Double(value._currentExchangeCurrency);
    writer.Double(value._lastPrestigeCurrency);
}

bool MsgPackFormatter<Economy::Prestige::PrestigeSaveData>::Read(
    MsgPackReader& reader, Economy::Prestige::PrestigeSaveData& value)
{
    // Clears leftovers from a reused object and sets the count to -1, which is what a nil record
    // keeps.
    value = Economy::Prestige::PrestigeSaveData {};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // Elements that the file does not have stay at 0, the count included.
    value._prestigeCount = 0;
    // The array [4, 2.5] gives count 4, exchange currency 2.5 and last prestige currency 0.
    if (count >= 1 && !reader.Read(value._prestigeCount))
    {
        return false;
    }
    if (count >= 2 && !reader.Read(value._currentExchangeCurrency))
    {
        return false;
    }
    if (count >= 3 && !reader.Read(value._lastPrestigeCurrency))
    {
        return false;
    }
    return EndRecord(reader, count, 3);
}

} // namespace Framework
