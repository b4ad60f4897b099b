#include "framework/persistence/MsgPack.h"
#include "framework/persistence/RewardConfigFormatter.h"

#include "framework/persistence/PersistenceFakes.h"

#include <gtest/gtest.h>

using Framework::MsgPackDecode;
using Framework::MsgPackEncode;
using Framework::RewardConfig;

TEST(RewardConfigFormatter, WritesATwoElementArrayOfStrings)
{
    const RewardConfig reward(std::string("T"), std::string("{}"));
    const std::vector<uint8_t> expected { 0x92, 0xa1, 'T', 0xa2, '{', '}' };
    EXPECT_EQ(MsgPackEncode(reward), expected);
}

TEST(RewardConfigFormatter, WritesAbsentStringsAsNil)
{
    const std::vector<uint8_t> expected { 0x92, 0xc0, 0xc0 };
    EXPECT_EQ(MsgPackEncode(RewardConfig {}), expected);
    RewardConfig read(std::string("x"), std::string("y"));
    ASSERT_TRUE(MsgPackDecode(std::span<const uint8_t>(expected), read));
    EXPECT_EQ(read, RewardConfig {});
}
