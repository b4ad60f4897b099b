/*
 * Pins the binary form of the boost's save record: one array whose first element is the end
 * timestamp. Writing is compared with fixed bytes, and reading is tried on shorter, longer and
 * differently typed records as well as on damaged ones.
 */
#include "economy/boost/TemporaryBoostSaveData.h"
#include "support/CorruptInputs.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Economy::Boost::TemporaryBoostSaveData;

TEST(TemporaryBoostSaveData, IsWrittenAsAOneElementArrayOfAFloat64)
{
    // 2026-01-01 00:00:30.5 UTC as seconds since 1900.
    const std::vector<uint8_t> golden{0x91, 0xcb, 0x41, 0xed, 0xa0, 0x06, 0xf3, 0xd0, 0x00, 0x00};
    EXPECT_EQ(Framework::MsgPackEncode(TemporaryBoostSaveData(3976214430.5)), golden);
    TemporaryBoostSaveData read;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(golden), read));
    EXPECT_EQ(read.ActiveBoostEndTimestamp(), 3976214430.5);
}

struct ReadCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    double expected;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class TemporaryBoostSaveDataRead : public testing::TestWithParam<ReadCase>
{ };

TEST_P(TemporaryBoostSaveDataRead, TakesTheFirstElementAndSkipsTheRest)
{
    const ReadCase& c = GetParam();
    // Starts from a value no case expects, so a decoder that leaves the field untouched for a nil
    // or empty record is caught.
    TemporaryBoostSaveData read(123.0);
    size_t consumed = 0;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(c.bytes), read, nullptr, &consumed));
    EXPECT_EQ(read.ActiveBoostEndTimestamp(), c.expected);
    // Extra elements must be skipped, not left unread: MoreElements yields 7 and still consumes
    // its whole input.
    EXPECT_EQ(consumed, c.bytes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemporaryBoostSaveDataRead,
    testing::Values(
        ReadCase{"Nil", {0xc0}, 0.0}, ReadCase{"EmptyArray", {0x90}, 0.0}, ReadCase{"AnInteger", {0x91, 0x05}, 5.0},
        ReadCase{"AFloat32", {0x91, 0xca, 0x40, 0x20, 0x00, 0x00}, 2.5},
        ReadCase{"MoreElements", {0x93, 0x07, 0xa1, 'x', 0x92, 0x01, 0x02}, 7.0}),
    [](const testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

TEST(TemporaryBoostSaveData, SurvivesDamagedFiles)
{
    Testing::ExpectSurvivesCorruptInputs(TemporaryBoostSaveData(3976214430.5));
}
