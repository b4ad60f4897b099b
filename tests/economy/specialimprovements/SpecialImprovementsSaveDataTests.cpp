/*
 * Checks how the list of improvement levels is written as MessagePack and read back. `Sample`
 * builds the record for the golden and corrupt-input tests, and `Decode` turns bytes into a record
 * for comparisons and lookups. The golden file pins the layout, so a changed field order shows up
 * even when encoding and decoding still agree with each other.
 */
#include "economy/specialimprovements/SpecialImprovementsSaveData.h"
#include "support/CorruptInputs.h"
#include "support/SaveFiles.h"

#include <gtest/gtest.h>

using Economy::SpecialImprovements::SpecialImprovementData;
using Economy::SpecialImprovements::SpecialImprovementsSaveData;

namespace {

SpecialImprovementsSaveData Sample()
{
    SpecialImprovementsSaveData data;
    data._specialImprovements = std::vector<std::optional<SpecialImprovementData>>{
        SpecialImprovementData{"Income", 3}, SpecialImprovementData{"Cheaper", 0}};
    return data;
}

SpecialImprovementsSaveData Decode(const std::vector<uint8_t>& bytes)
{
    SpecialImprovementsSaveData data;
    // EXPECT is used because the fatal ASSERT form cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data));
    return data;
}

TEST(SpecialImprovementsSaveData, IsWrittenAsTheGoldenBytesAndReadBack)
{
    const auto golden =
        Testing::ReadHexFile(TIDEMOOR_TESTDATA_DIR "/specialimprovements/testdata/SpecialImprovementsSaveData.hex");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Framework::MsgPackEncode(Sample()), golden);
    EXPECT_EQ(Decode(golden), Sample());
}

TEST(SpecialImprovementsSaveData, EntriesAreFoundByKeyPassingOverMissingOnes)
{
    // [nil, [nil key, 4], ["Income", 7], ["Income", 9]]
    const auto read = Decode({0x91, 0x94, 0xc0, 0x92, 0xc0, 0x04, 0x92, 0xa6, 'I', 'n', 'c', 'o',
                              'm',  'e',  0x07, 0x92, 0xa6, 'I',  'n',  'c',  'o', 'm', 'e', 0x09});
    ASSERT_NE(read.GetCardDataByKey("Income"), nullptr);
    EXPECT_EQ(read.GetCardDataByKey("Income")->_level, 7) << "the first entry of a key wins";
    EXPECT_EQ(read.GetCardDataByKey("Speed"), nullptr);
    EXPECT_EQ(read.GetCardDataByKey(""), nullptr);
    // 0x91 opens an array of one and 0xc0 is nil, so an absent list still fills its field's place.
    EXPECT_EQ(Framework::MsgPackEncode(SpecialImprovementsSaveData{}), (std::vector<uint8_t>{0x91, 0xc0}));
    EXPECT_FALSE(Decode({0xc0})._specialImprovements.has_value());
}

TEST(SpecialImprovementsSaveData, SurvivesCorruptInputs)
{
    Testing::ExpectSurvivesCorruptInputs(Sample());
}

} // namespace
