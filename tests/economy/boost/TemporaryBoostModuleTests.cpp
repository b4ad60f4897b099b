/*
 * Checks that a temporary power boost keeps its wall-clock end across a restart and raises an
 * offline payment only by the part of the time away that it covered. Settings and save files are
 * put in place before Start(), because that is where they take effect. OfflinePayments attaches
 * through the fixture's onSetUp hook and records the sums before and after the boost's share,
 * while Pause() produces such payments within a run. The parameterised test at the end feeds
 * records that must restore no boost yet leave the module able to take a new one.
 */
#include "BoostFixture.h"
#include "economy/generators/GeneratorsSaveData.h"

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Framework::TimeHelper;
using Testing::BoostFixture;

/// Counts the offline payments of a fixture: the sum before the boost's share (listened to
/// first) and the amount paid.
struct OfflinePayments
{
    // Must be constructed before fixture.Start(), which runs the hook. The hook captures this
    // object's address and a reference to the fixture, so neither may move or go away while
    // payments can still arrive. It replaces any onSetUp set earlier.
    explicit OfflinePayments(BoostFixture& fixture)
    {
        fixture.onSetUp = [this, &fixture] {
            subscriptions.push_back(fixture.Offline().OnBeforeOfflineRewardEarn().Subscribe(
                [this](float /*seconds*/, double& sum) { before.push_back(sum); }));
            subscriptions.push_back(fixture.Offline().OnOfflineRewardEarn().Subscribe(
                [this](float /*seconds*/, double amount) { paid.push_back(amount); }));
        };
    }

    // Ratio of the paid sum to the unboosted sum of payment i: 1.0 means the boost added nothing,
    // 2.0 that it doubled the payment. at() throws if there was no such payment.
    double Factor(size_t i) const { return paid.at(i) / before.at(i); }

    std::vector<double> before;
    std::vector<double> paid;
    // Holds the two subscriptions for as long as the lists they fill.
    std::vector<Platform::Subscription> subscriptions;
};

// Sends the application to the background, lets the given seconds pass in steps of 0.5 s and
// brings it back, which makes the fixture pay for the time away.
void Pause(BoostFixture& fixture, double seconds)
{
    auto& application = fixture.t.Engine().GetApplication();
    application.NotifyPause(true);
    fixture.t.Advance(seconds, 0.5);
    application.NotifyPause(false);
}

TEST(TemporaryBoostModule, ABoostStartedBeforeARestartEndsAtTheSameWallClockMoment)
{
    Testing::TempDir saves;
    double endTimestamp = 0.0;
    double wallAtQuit = 0.0;
    {
        BoostFixture first;
        first.Start();
        first.Boost().AddActiveBoost(600.0f);
        // Read before the clock advances, so it is the exact end the second run must reproduce.
        endTimestamp = TimeHelper::GetTimestamp() + 600.0;
        first.t.Advance(100.0, 0.5);
        wallAtQuit = first.t.Wall().UtcNowUnixSeconds();
        // Copied out while the first fixture still exists; the separate directory carries the
        // saves over to the second one.
        BoostFixture::CopySaves(first.t.DataDir(), saves.Path());
    }
    BoostFixture second;
    BoostFixture::CopySaves(saves.Path(), second.t.DataDir());
    // 100 s were played and 200 s pass while closed, so 300 of the 600 s are left. The clock has
    // to be set before Start(), where the remaining time is worked out.
    second.t.Wall().Set(wallAtQuit + 200.0);
    second.Start();
    EXPECT_TRUE(second.Boost().IsBoostActive());
    EXPECT_EQ(second.Floor(0).PowerTemporaryMultiplier(), 2.0);
    // The end time is kept on the run's own clock, so it is converted before it can be compared
    // with the first run's timestamp.
    EXPECT_NEAR(TimeHelper::RealTimeToTimestamp(second.Boost().ActiveBoostEndTime()), endTimestamp, 1e-3);

    // Stops one second short of the end to show that the boost is still on, then goes on in fine
    // steps to find the moment it drops.
    second.t.Advance(299.0, 0.5);
    EXPECT_EQ(second.Floor(0).PowerTemporaryMultiplier(), 2.0);
    ASSERT_TRUE(second.t.StepUntil([&] { return second.Floor(0).PowerTemporaryMultiplier() == 1.0; }, 1000, 0.01));
    EXPECT_GE(TimeHelper::GetTimestamp(), endTimestamp);
    EXPECT_LE(TimeHelper::GetTimestamp(), endTimestamp + 0.12);
}

TEST(TemporaryBoostModule, TheTimeLeftAfterARestartIsCapped)
{
    BoostFixture fixture;
    fixture.boostSettings["_useMaxDuration"] = "true";
    fixture.boostSettings["_maxDuration"] = "300";
    // The record ends 600 s from now, twice the cap of 300 s, so the restored boost is cut to 300
    // s.
    fixture.WriteBoostEnd(600.0);
    fixture.Start();
    EXPECT_NEAR(fixture.Boost().RemainingTime(), 300.0, 0.1);
    EXPECT_EQ(fixture.Floor(0).PowerTemporaryMultiplier(), 2.0);
}

TEST(TemporaryBoostModule, TheBoostedShareOfTheTimeAwayIsPaidOnce)
{
    BoostFixture fixture;
    fixture.boostSettings["_powerMultiplier"] = "3";
    fixture.settings["_maxOfflineTime"] = "7200";
    // Closed an hour ago with one floor owned; the boost ran the first 1200 s of that hour, so
    // it ended long before this start.
    Economy::Generators::GeneratorsSaveData tower;
    tower._saveTimestamp = TimeHelper::GetTimestamp() - 3600.0;
    tower._list = std::vector<Economy::Generators::GeneratorData>{{1, 0.0f}};
    fixture.WriteFile(fixture.t.DataDir() / "Generators_2.gd", Framework::MsgPackEncode(tower));
    fixture.WriteBoostEnd(-2400.0);
    OfflinePayments payments(fixture);
    fixture.Start();
    ASSERT_EQ(payments.paid.size(), 1U);
    // A factor of 3 adds 2 extra shares for 1200 of the 3600 s: 1 + 1200 * 2 / 3600 = 1.667.
    EXPECT_NEAR(payments.Factor(0), 1.0 + 1200.0 * 2.0 / 3600.0, 1e-3);
    EXPECT_FALSE(fixture.Boost().IsBoostActive());
    EXPECT_EQ(fixture.Floor(0).PowerTemporaryMultiplier(), 1.0);

    Pause(fixture, 50.0);
    ASSERT_EQ(payments.paid.size(), 2U);
    EXPECT_EQ(payments.paid[1], payments.before[1]) << "the boost ended before this pause";
}

TEST(TemporaryBoostModule, ABoostOfThisRunEarnsItsShareOfAPause)
{
    BoostFixture fixture;
    fixture.settings["_maxOfflineTime"] = "7200";
    OfflinePayments payments(fixture);
    fixture.Start();
    fixture.Boost().AddActiveBoost(600.0f);

    Pause(fixture, 100.0);
    ASSERT_EQ(payments.paid.size(), 1U);
    EXPECT_NEAR(payments.Factor(0), 2.0, 1e-9) << "the boost ran the whole pause";

    // 500 s of boost are left: it runs half of the next 1000 s away.
    Pause(fixture, 1000.0);
    ASSERT_EQ(payments.paid.size(), 2U);
    // The factor of 2 adds one extra share for 500 of 1000 s, which gives 1.5.
    EXPECT_NEAR(payments.Factor(1), 1.5, 1e-3);
}

// ---- Records that hold no running boost ----

struct RecordCase
{
    const char* name;
    /// The file's bytes; none: no file.
    std::optional<std::vector<uint8_t>> bytes;
    // Text the log must contain after the start; null skips the log check.
    const char* logged;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// raw bytes, so it must stay in the namespace of RecordCase.
void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<uint8_t> EndAt(double timestamp)
{
    return Framework::MsgPackEncode(Economy::Boost::TemporaryBoostSaveData(timestamp));
}

class TemporaryBoostRecordTest : public testing::TestWithParam<RecordCase>, public BoostFixture
{ };

TEST_P(TemporaryBoostRecordTest, RestoresNoBoostAndNoOfflineShare)
{
    const RecordCase& c = GetParam();
    if (c.bytes)
    {
        WriteFile(BoostFile(), *c.bytes);
    }
    // Installed before Start() so that it catches what is logged while the record is read.
    Testing::CapturingLogSink log;
    Start();
    EXPECT_FALSE(Boost().IsBoostActive());
    EXPECT_EQ(Floor(0).PowerTemporaryMultiplier(), 1.0);
    EXPECT_EQ(Boost().OfflineRewardFactor(100.0f), 1.0);
    if (c.logged != nullptr)
    {
        EXPECT_TRUE(log.Contains(c.logged));
    }
    // A rejected record must not block the module: a fresh boost still doubles the power.
    Boost().AddActiveBoost(5.0f);
    EXPECT_EQ(Floor(0).PowerTemporaryMultiplier(), 2.0) << "a new boost still works";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemporaryBoostRecordTest,
    testing::Values(
        RecordCase{"NoFile", std::nullopt, nullptr}, RecordCase{"Zero", EndAt(0.0), nullptr},
        RecordCase{"Negative", EndAt(-5.0), nullptr}, RecordCase{"Nil", std::vector<uint8_t>{0xc0}, nullptr},
        RecordCase{"EmptyArray", std::vector<uint8_t>{0x90}, nullptr},
        RecordCase{"NotANumber", EndAt(std::numeric_limits<double>::quiet_NaN()), "is not a time"},
        RecordCase{"Infinite", EndAt(std::numeric_limits<double>::infinity()), "is not a time"},
        RecordCase{"AStringForTheEnd", std::vector<uint8_t>{0x91, 0xa1, 'x'}, "TemporaryBoost_2.gd"}),
    [](const testing::TestParamInfo<RecordCase>& p) { return std::string(p.param.name); });

} // namespace
