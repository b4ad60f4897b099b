/*
 * Pins the MessagePack form of the saved window: exact bytes for a known sample, tolerance for
 * absent or additional elements, and refusal of values that are not 32-bit indexes. The tests
 * encode records or pass handwritten bytes through Decode, which keeps a failed read apart from a
 * successful read without a window.
 */
#include "economy/improvements/GeneralImprovementsSaveData.h"
#include "support/CorruptInputs.h"
#include "support/SaveFiles.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Economy::Improvements::GeneralImprovementsSaveData;

namespace {

/// A window with a gap (improvement 2 bought) and indexes in one-, two- and five-byte forms.
GeneralImprovementsSaveData Sample()
{
    GeneralImprovementsSaveData data;
    data._currentGlobalIndexes = std::vector<int32_t>{0, 1, 3, 200, 70000};
    return data;
}

// An empty result means the bytes were refused. A record whose own window is empty is a success,
// so callers check both levels.
std::optional<GeneralImprovementsSaveData> Decode(const std::vector<uint8_t>& bytes)
{
    GeneralImprovementsSaveData data;
    if (!Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data))
    {
        return std::nullopt;
    }
    return data;
}

TEST(GeneralImprovementsSaveData, IsWrittenAsTheGoldenBytesAndReadBack)
{
    const auto golden =
        Testing::ReadHexFile(TIDEMOOR_TESTDATA_DIR "/improvements/testdata/GeneralImprovementsSaveData.hex");
    // Stops here if no bytes were read from the golden file, so the comparisons run against real
    // content.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Framework::MsgPackEncode(Sample()), golden);
    EXPECT_EQ(Decode(golden), Sample());
}

TEST(GeneralImprovementsSaveData, NoWindowIsNilInsideTheRecordAndMissingPartsReadAsNoWindow)
{
    EXPECT_EQ(Framework::MsgPackEncode(GeneralImprovementsSaveData{}), (std::vector<uint8_t>{0x91, 0xc0}));
    // In order: a nil record, a record with no elements, one with a nil window and one with an
    // empty list. The last shows that an empty list also reads as no window.
    for (const std::vector<uint8_t>& bytes :
         std::vector<std::vector<uint8_t>>{{0xc0}, {0x90}, {0x91, 0xc0}, {0x91, 0x90}})
    {
        const auto decoded = Decode(bytes);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_FALSE(decoded->_currentGlobalIndexes.has_value());
    }
}

TEST(GeneralImprovementsSaveData, ElementsFromANewerGameAreSkipped)
{
    // The outer array announces two elements: the window 4, 6 and then a string the record does
    // not know, which must be skipped without failing the read.
    const auto decoded = Decode({0x92, 0x92, 0x04, 0x06, 0xa1, 0x78});
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->_currentGlobalIndexes, (std::vector<int32_t>{4, 6}));
}

TEST(GeneralImprovementsSaveData, AnIndexBeyondThirtyTwoBitsIsRefused)
{
    // The 64-bit value is 4294967296, one more than 32 unsigned bits can hold; it must be refused
    // and not cut down to 0.
    EXPECT_FALSE(Decode({0x91, 0x91, 0xcf, 0, 0, 0, 1, 0, 0, 0, 0}).has_value());
    EXPECT_FALSE(Decode({0x91, 0x91, 0xa1, 0x78}).has_value()) << "a string is not an index";
}

TEST(GeneralImprovementsSaveData, SurvivesCorruptInputs)
{
    Testing::ExpectSurvivesCorruptInputs(Sample());
}

} // namespace
