/*
 * Pins down the MessagePack form of the prestige save record: an array holding the count, the
 * spending and the last currency, in that order. One test compares against a stored golden file in
 * both directions, the others feed short, long, out-of-range and damaged input to the decoder.
 */
#include "economy/prestige/PrestigeSaveData.h"
#include "support/CorruptInputs.h"
#include "support/SaveFiles.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Economy::Prestige::PrestigeSaveData;

namespace {

PrestigeSaveData Decode(const std::vector<uint8_t>& bytes)
{
    // A failed decode is reported but does not stop the test, so the caller's checks then run on
    // whatever the record holds.
    PrestigeSaveData data;
    EXPECT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data));
    return data;
}

} // namespace

TEST(PrestigeSaveData, TheGoldenRecordRestoresCountSpendingAndLastCurrency)
{
    const auto golden = Testing::ReadHexFile(TIDEMOOR_TESTDATA_DIR "/prestige/testdata/PrestigeSaveData.hex");
    const PrestigeSaveData data = Decode(golden);
    EXPECT_EQ(data.PrestigeCount(), 3);
    EXPECT_EQ(data.CurrentExchangeCurrency(), 250.0);
    EXPECT_EQ(data.LastPrestigeCurrency(), 40.0);
    EXPECT_EQ(Framework::MsgPackEncode(data), golden) << "the count comes first, then spending, then last currency";
}

TEST(PrestigeSaveData, NilIsANewRecordAndMissingElementsAreZero)
{
    // Nil decodes to the same count of -1 as a default-constructed record, while an empty array
    // gives 0. The difference matters because -1 means no prestige record yet.
    EXPECT_EQ(Decode({0xc0}).PrestigeCount(), -1);
    EXPECT_EQ(PrestigeSaveData{}.PrestigeCount(), -1);
    const PrestigeSaveData empty = Decode({0x90});
    EXPECT_EQ(empty.PrestigeCount(), 0) << "an empty array is not a new record";
    EXPECT_EQ(empty.CurrentExchangeCurrency(), 0.0);
    const PrestigeSaveData one = Decode({0x91, 0x07});
    EXPECT_EQ(one.PrestigeCount(), 7);
    EXPECT_EQ(one.LastPrestigeCurrency(), 0.0);
    // Four elements, the last one a string: the first three are read by position and the extra one
    // is ignored.
    const PrestigeSaveData longer = Decode({0x94, 0x02, 0x05, 0x06, 0xa1, 'x'});
    EXPECT_EQ(longer.PrestigeCount(), 2);
    EXPECT_EQ(longer.CurrentExchangeCurrency(), 5.0);
    EXPECT_EQ(longer.LastPrestigeCurrency(), 6.0);
}

TEST(PrestigeSaveData, RefusesACountOutsideTheIntegerRange)
{
    PrestigeSaveData data;
    // The count is the largest unsigned 64-bit number, and decoding must fail as a whole, not wrap
    // or truncate it.
    const std::vector<uint8_t> bytes{0x93, 0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00};
    EXPECT_FALSE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data));
}

TEST(PrestigeSaveData, SurvivesCorruptInputs)
{
    PrestigeSaveData sample;
    sample._prestigeCount = 3;
    sample._currentExchangeCurrency = 250.0;
    sample._lastPrestigeCurrency = 40.0;
    Testing::ExpectSurvivesCorruptInputs(sample);
}
