/*
 * Pins the MessagePack form of the saved game state: an array of six elements in which the general
 * and retention stats are nested arrays, or nil when absent. One reference record is checked byte
 * for byte in both directions. Hand-written arrays of other lengths are then decoded, and
 * malformed input has to make decoding return false.
 */
#include "game/state/GameStateSaveData.h"

#include <gtest/gtest.h>

namespace {

using Game::GameGeneralStatsData;
using Game::GameRetentionStatsData;
using Game::GameStateSaveData;

// The values exercise different encodings: 200 and 300 need the one-byte and two-byte integer
// forms, the small counts fit in a single byte, and the fractions are exact in binary, so
// comparing with == is reliable.
GameStateSaveData Sample()
{
    GameStateSaveData data;
    data.saveTimestamp = 1.5;
    data.sessionsCount = 3;
    data.currentFirstTimeFlowStep = 200;
    data.noAds = true;
    // Filled by position, so the order of the numbers must follow the member order: level, two
    // currency figures, five counters, then 300.
    data.generalStats = GameGeneralStatsData{7, 2.0, 2.5, 1, 2, 3, 4, 5, 300};
    data.retentionStats = GameRetentionStatsData{1.0, 100.0f, 3};
    return data;
}

TEST(GameStateSaveData, BytesFollowTheLayout)
{
    const std::vector<uint8_t> expected = {
        0x96,                                                 // six elements
        0xcb, 0x3f, 0xf8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // save timestamp 1.5 as float64
        0x03,                                                 // sessions
        0xcc, 0xc8,                                           // flow step 200, shortest form
        0xc3,                                                 // no adverts
        0x99,                                                 // nine general stats
        0x07,                                                 // max all-generators level
        0xcb, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // max soft currency 2.0
        0xcb, 0x40, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // total earned 2.5
        0x01, 0x02, 0x03, 0x04, 0x05,                         // five counters
        0xcd, 0x01, 0x2c,                                     // special events redeemed 300
        0x93,                                                 // three retention figures
        0xcb, 0x3f, 0xf0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // first open 1.0
        0xca, 0x42, 0xc8, 0x00, 0x00,                         // game seconds 100 as float32
        0x03,                                                 // days played
    };
    EXPECT_EQ(Framework::MsgPackEncode(Sample()), expected);

    // Decoding starts from the literal bytes, not from the encoder's output, so a mistake shared
    // by both directions cannot cancel itself out.
    GameStateSaveData back;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(expected), back));
    EXPECT_EQ(back, Sample());
}

TEST(GameStateSaveData, AbsentPartsAreNil)
{
    GameStateSaveData data;
    const std::vector<uint8_t> bytes = Framework::MsgPackEncode(data);
    // Elements are identified by position, so a default record still fills its six slots: 0.0 in
    // nine bytes, two zeros, false (0xc2) and one nil (0xc0) per missing stats record.
    const std::vector<uint8_t> expected = {0x96, 0xcb, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xc2, 0xc0, 0xc0};
    EXPECT_EQ(bytes, expected);
}

struct LengthCase
{
    std::string name;
    std::vector<uint8_t> bytes;
    GameStateSaveData expected;
};

void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.name;
}

class GameStateSaveDataLength : public testing::TestWithParam<LengthCase>
{ };

TEST_P(GameStateSaveDataLength, ReadsAnyArrayLength)
{
    GameStateSaveData read;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(GetParam().bytes), read));
    EXPECT_EQ(read, GetParam().expected);
}

GameStateSaveData WithSessions(int32_t sessions)
{
    GameStateSaveData data;
    data.sessionsCount = sessions;
    return data;
}

// The retention stats are present but hold only defaults, which is what an empty nested array must
// give, as opposed to nil.
GameStateSaveData WithStats()
{
    GameStateSaveData data;
    data.generalStats = GameGeneralStatsData{};
    data.generalStats->maxAllGeneratorsLevel = 9;
    data.retentionStats = GameRetentionStatsData{};
    return data;
}

// Missing trailing elements keep their defaults: 0x92 supplies a timestamp, written as integer 0,
// and 4 sessions. With 0x97 the seventh element is itself an array, {1, 2}, and has to be skipped
// whole.
INSTANTIATE_TEST_SUITE_P(
    Lengths, GameStateSaveDataLength,
    testing::ValuesIn(std::vector<LengthCase>{
        {"Empty", {0x90}, GameStateSaveData{}},
        {"TwoElements", {0x92, 0x00, 0x04}, WithSessions(4)},
        {"ExtraElementsSkipped", {0x97, 0x00, 0x04, 0x00, 0xc2, 0xc0, 0xc0, 0x92, 0x01, 0x02}, WithSessions(4)},
        {"ShortNestedRecords", {0x96, 0x00, 0x00, 0x00, 0xc2, 0x91, 0x09, 0x90}, WithStats()},
    }),
    [](const testing::TestParamInfo<LengthCase>& row) { return row.param.name; });

TEST(GameStateSaveData, HostileBytesAreRefused)
{
    // In order: an array claiming 4294967295 elements with none following, a string where the
    // timestamp number belongs, a map instead of an array, and no bytes at all.
    for (const std::vector<uint8_t>& bytes :
         std::vector<std::vector<uint8_t>>{{0xdd, 0xff, 0xff, 0xff, 0xff}, {0x96, 0xa1, 0x41}, {0x81, 0x00, 0x00}, {}})
    {
        GameStateSaveData read;
        EXPECT_FALSE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), read));
    }
}

} // namespace
