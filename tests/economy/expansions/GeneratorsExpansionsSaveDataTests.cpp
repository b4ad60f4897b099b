#include "economy/expansions/GeneratorsExpansionsSaveData.h"
#include "support/CorruptInputs.h"
#include "support/SaveFiles.h"

#include <gtest/gtest.h>

using Economy::Expansions::GeneratorExpansionData;
using Economy::Expansions::GeneratorsExpansionsSaveData;

namespace {

/// Three floors: the first at expansion 2 with rewards claimed up to 2, the second without an
/// entry, the third never opened.
GeneratorsExpansionsSaveData Sample()
{
    GeneratorsExpansionsSaveData data;
    data._generatorExpansionData = std::vector<std::optional<GeneratorExpansionData>>{
        GeneratorExpansionData{2, 3}, std::nullopt, GeneratorExpansionData{-1, 0}};
    return data;
}

GeneratorsExpansionsSaveData Decode(const std::vector<uint8_t>& bytes)
{
    GeneratorsExpansionsSaveData data;
    EXPECT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data));
    return data;
}

TEST(GeneratorsExpansionsSaveData, IsWrittenAsTheGoldenBytesAndReadBack)
{
    const auto golden =
        Testing::ReadHexFile(TIDEMOOR_TESTDATA_DIR "/expansions/testdata/GeneratorsExpansionsSaveData.hex");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Framework::MsgPackEncode(Sample()), golden);
    EXPECT_EQ(Decode(golden), Sample());
}

TEST(GeneratorsExpansionsSaveData, ANewRecordHasNoListAndShortOrLongArraysAreRead)
{
    EXPECT_EQ(Framework::MsgPackEncode(GeneratorsExpansionsSaveData{}), (std::vector<uint8_t>{0x91, 0xc0}));
    EXPECT_FALSE(Decode({0xc0})._generatorExpansionData.has_value());
    EXPECT_FALSE(Decode({0x90})._generatorExpansionData.has_value());
    // An entry of one element (no reward index), then one with a third element from a newer game,
    // and a record with a second element.
    const auto read = Decode({0x92, 0x92, 0x91, 0x01, 0x93, 0x02, 0x01, 0xa1, 0x78, 0xc3});
    ASSERT_TRUE(read._generatorExpansionData.has_value());
    ASSERT_EQ(read._generatorExpansionData->size(), 2u);
    EXPECT_EQ(*read.EntryAt(0), (GeneratorExpansionData{1, 0}));
    EXPECT_EQ(*read.EntryAt(1), (GeneratorExpansionData{2, 1}));
    EXPECT_EQ(read.EntryAt(2), nullptr);
    EXPECT_EQ(read.EntryAt(-1), nullptr);
}

TEST(GeneratorsExpansionsSaveData, SurvivesCorruptInputs)
{
    Testing::ExpectSurvivesCorruptInputs(Sample());
}

} // namespace
