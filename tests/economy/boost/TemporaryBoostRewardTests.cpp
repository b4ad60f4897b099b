/*
 * Checks the reward that grants boost time, from its JSON record through its controller to the
 * module's remaining time and back into a record. A record with an unusable duration builds no
 * reward, while one that names an unknown module still builds a reward that grants nothing when
 * taken.
 */
#include "BoostFixture.h"
#include "economy/boost/TemporaryBoostReward.h"
#include "framework/config/ConfigRecord.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Economy::Boost::TemporaryBoostRewardConfig;

Framework::RewardConfig Record(const std::string& data)
{
    return Framework::RewardConfig(std::string(TemporaryBoostRewardConfig::kTypeName), data);
}

class TemporaryBoostRewardTest : public testing::Test, public Testing::BoostFixture
{ };

TEST_F(TemporaryBoostRewardTest, TakingAddsTheDurationOrItsMultipleAndTheRecordComesBack)
{
    Start();
    auto reward = Record(R"({"temporaryBoostModule": "TemporaryBoost", "duration": 30})").Get();
    ASSERT_NE(reward, nullptr);
    auto controller = reward->GetController();
    EXPECT_TRUE(controller->CanBeMultiplied());
    controller->Take();
    EXPECT_DOUBLE_EQ(Boost().RemainingTime(), 30.0);
    // The multiplier scales the duration and the result is added to the time left: 30 + 30 * 2 =
    // 90. No time passes between the calls, so the values are exact.
    controller->Take(2.0f);
    EXPECT_DOUBLE_EQ(Boost().RemainingTime(), 90.0);

    auto config = Framework::RewardConfig::FromModel(reward.get()).GetConfig();
    ASSERT_NE(config, nullptr);
    auto* typed = dynamic_cast<TemporaryBoostRewardConfig*>(config.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->temporaryBoostModule, "TemporaryBoost");
    EXPECT_EQ(typed->duration, 30.0f);
}

TEST_F(TemporaryBoostRewardTest, BadRecordsAndAMissingModuleGrantNothing)
{
    Testing::CapturingLogSink log;
    Start();
    EXPECT_EQ(Record(R"({"temporaryBoostModule": "TemporaryBoost", "duration": -30})").Get(), nullptr);
    EXPECT_TRUE(log.Contains("a boost duration must be"));

    // Only the lookup fails here, so the reward exists and can be taken; the lost seconds are then
    // logged.
    auto reward = Record(R"({"temporaryBoostModule": "NoSuchModule", "duration": 30})").Get();
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(log.Contains("no temporary boost module 'NoSuchModule'"));
    reward->GetController()->Take();
    EXPECT_FALSE(Boost().IsBoostActive());
    EXPECT_TRUE(log.Contains("30 s of boost are lost"));
    // The unresolved module name must be kept, or saving the record again would erase it.
    auto config = Framework::RewardConfig::FromModel(reward.get());
    EXPECT_NE(config.data->find("NoSuchModule"), std::string::npos) << "the key survives a round trip";
}

} // namespace
