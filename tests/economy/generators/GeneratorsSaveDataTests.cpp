/*
 * Checks the MessagePack form of the tower's save record in both directions: exact bytes out, and
 * equal records back in. Short, long, nil and damaged inputs stand for saves that differ from the
 * current layout. A change of field order or type shows up here before it can make existing saves
 * unreadable.
 */
#include "economy/generators/GeneratorsSaveData.h"
#include "support/CorruptInputs.h"
#include "support/SaveFiles.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Economy::Generators::GeneratorData;
using Economy::Generators::GeneratorsSaveData;

namespace {

/// Two floors saved on 2026-01-01 00:00 UTC: level 1 with 2.5 s left, level 300 waiting.
GeneratorsSaveData Sample()
{
    GeneratorsSaveData data;
    // Seconds counted from 1900: the Unix time 1,767,225,600 of that date plus 2,208,988,800.
    data._saveTimestamp = 3976214400.0;
    data._list = std::vector<GeneratorData>{{1, 2.5f}, {300, 0.0f}};
    return data;
}

GeneratorsSaveData Decode(std::vector<uint8_t> bytes)
{
    GeneratorsSaveData data;
    EXPECT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data));
    return data;
}

TEST(GeneratorsSaveData, IsWrittenAsTheGoldenBytesAndReadBack)
{
    const auto golden = Testing::ReadHexFile(TIDEMOOR_TESTDATA_DIR "/generators/testdata/GeneratorsSaveData.hex");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Framework::MsgPackEncode(Sample()), golden);
    EXPECT_EQ(Decode(golden), Sample());
}

TEST(GeneratorsSaveData, ANewRecordHasNoListAndNilReadsAsANewRecord)
{
    // A missing list is written as nil, not left out, so the record keeps its two elements.
    EXPECT_EQ(
        Framework::MsgPackEncode(GeneratorsSaveData{}),
        (std::vector<uint8_t>{0x92, 0xcb, 0, 0, 0, 0, 0, 0, 0, 0, 0xc0}));
    const GeneratorsSaveData fromNil = Decode({0xc0});
    EXPECT_EQ(fromNil._saveTimestamp, 0.0);
    EXPECT_FALSE(fromNil._list.has_value());
}

TEST(GeneratorsSaveData, ShorterAndLongerArraysKeepDefaultsAndSkipExtras)
{
    // A record of one element (no list), and an entry of one element (no countdown) followed by
    // an entry with a third element from a newer game.
    const GeneratorsSaveData onlyTimestamp = Decode({0x91, 0xcb, 0x41, 0xed, 0xa0, 0x06, 0xf0, 0, 0, 0});
    EXPECT_EQ(onlyTimestamp._saveTimestamp, 3976214400.0);
    EXPECT_FALSE(onlyTimestamp._list.has_value());

    const GeneratorsSaveData entries =
        Decode({0x92, 0x00, 0x92, 0x91, 0x07, 0x93, 0x05, 0xca, 0x40, 0x20, 0, 0, 0xa1, 0x78});
    ASSERT_TRUE(entries._list.has_value());
    // The missing countdown stays at 0, and the surplus element is skipped without disturbing the
    // values before it.
    EXPECT_EQ(*entries._list, (std::vector<GeneratorData>{{7, 0.0f}, {5, 2.5f}}));
}

TEST(GeneratorsSaveData, SurvivesCorruptInputs)
{
    Testing::ExpectSurvivesCorruptInputs(Sample());
}

} // namespace
