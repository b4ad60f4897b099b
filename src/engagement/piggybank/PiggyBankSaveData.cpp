/*
 * Copies the bank's live values into a save record and converts that record to and from a
 * MessagePack array. The elements have no names, only positions, so the order in Write and Read
 * must stay the same.
 */
#include "engagement/piggybank/PiggyBankSaveData.h"

#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "framework/persistence/SavedNumber.h"

namespace Engagement::PiggyBank {

void PiggyBankSaveData::Fill(PiggyBankModule& module)
{
    // Without a controller the record keeps the values it had.
    if (const PiggyBankController* controller = module.Controller())
    {
        currencyValue = controller->CurrencyValue();
        currentLevelIndex = controller->CurrentLevelIndex();
    }
}

} // namespace Engagement::PiggyBank

namespace Framework {

using Engagement::PiggyBank::PiggyBankSaveData;

void MsgPackFormatter<PiggyBankSaveData>::Write(MsgPackWriter& writer, const PiggyBankSaveData& value)
{
    writer.ArrayHeader(2);
    writer.Double(value.currencyValue);
    writer.Int(value.currentLevelIndex);
}

bool MsgPackFormatter<PiggyBankSaveData>::Read(MsgPackReader& reader, PiggyBankSaveData& value)
{
    // Cleared first, so elements missing from a short array do not keep old values.
    value = PiggyBankSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // With a count of 1 the content is read and the level index stays 0.
    if ((count >= 1 && !reader.Read(value.currencyValue)) || (count >= 2 && !reader.Read(value.currentLevelIndex)))
    {
        return false;
    }
    value.currencyValue = SaneSavedNumber(value.currencyValue, 0.0, "amount in the piggy bank");
    return EndRecord(reader, count, 2);
}

} // namespace Framework
