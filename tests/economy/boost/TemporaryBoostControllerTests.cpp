/*
 * Checks how a temporary boost multiplies the power of the floors, when that factor comes off
 * again, and how time is extended, capped, saved and credited for time away. The tests change
 * settings or write a save record first, then start the fixture, then act on the boost controller
 * and read the effect on the floors. Time moves by explicit steps, so the moment between a boost's
 * end and the check that notices it can be reached. Two parameterised suites cover extending a
 * running boost and the offline share.
 */
#include "BoostFixture.h"

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Testing::GeneratorsFixture;

/// Records the boost's events as text: "change" and "added <seconds>".
class TemporaryBoostControllerTest : public testing::Test, public Testing::BoostFixture
{
protected:
    // Listening begins after the start-up has finished, so the recorded events are those the test
    // itself causes.
    void StartListening()
    {
        Start();
        subscriptions.push_back(Boost().OnActiveBoostChange().Subscribe([this]() { events.emplace_back("change"); }));
        subscriptions.push_back(Boost().OnActiveBoostAdded().Subscribe(
            [this](float seconds) { events.push_back("added " + GeneratorsFixture::Num(seconds)); }));
    }

    double Now() { return t.Engine().GetTime().RealtimeSinceStartup(); }

    double TemporaryFactor() { return Floor(0).PowerTemporaryMultiplier(); }

    std::vector<std::string> events;
    std::vector<Platform::Subscription> subscriptions;
};

TEST_F(TemporaryBoostControllerTest, StartingMultipliesEveryFloorAtOnceAndSavesTheEnd)
{
    floors.push_back({"Floor2", 4.0f, 10.0, 10.0f, 100.0, 1.5f, true});
    StartListening();
    // Start gives a level to the first floor alone, so the second needs one here before its power
    // is measured.
    Floor(1).SetLevel(3);
    const double power0 = Floor(0).Power();
    const double power1 = Floor(1).Power();
    const double perSecond = Controller().GetTotalPowerPerSecond(false);

    Boost().AddActiveBoost(60.0f);
    // The expected end is taken in wall-clock time because that is what the record holds, while
    // the controller's own end time is compared with the engine clock below.
    const double endTimestamp = Framework::TimeHelper::GetTimestamp() + 60.0;
    EXPECT_EQ(events, (std::vector<std::string>{"change", "added 60"}));
    EXPECT_TRUE(Boost().IsBoostActive());
    EXPECT_DOUBLE_EQ(Boost().ActiveBoostEndTime(), Now() + 60.0);
    EXPECT_EQ(Floor(0).Power(), 2.0 * power0);
    EXPECT_EQ(Floor(1).Power(), 2.0 * power1);
    EXPECT_DOUBLE_EQ(Controller().GetTotalPowerPerSecond(false), 2.0 * perSecond);
    // Passing true leaves the temporary factor out, so this total stays at the value measured
    // before the boost.
    EXPECT_DOUBLE_EQ(Controller().GetTotalPowerPerSecond(true), perSecond);

    t.Step();
    // The record is read after a step, which gives the save its chance to reach the disk.
    EXPECT_NEAR(ReadBoostFile().ActiveBoostEndTimestamp(), endTimestamp, 1e-6);
    EXPECT_FALSE(boost->Persistence()->HasData()) << "the written record is dropped from memory";
}

TEST_F(TemporaryBoostControllerTest, EndsWithinATenthOfASecondAndDividesTheRaisedFactorOut)
{
    StartListening();
    const double power = Floor(0).Power();
    const double multiplier = Floor(0).PowerMultiplier();
    Boost().AddActiveBoost(10.0f);
    Boost().IncrementPowerMultiplier(1.0f);
    EXPECT_EQ(Floor(0).Power(), 3.0 * power) << "the floors carry a raised factor at once";

    // Small steps of 0.01 s keep the measured end close to the real one, and 2000 of them allow 20
    // s for a boost of 10 s.
    ASSERT_TRUE(t.StepUntil([&] { return !Boost().IsBoostActive(); }, 2000, 0.01));
    const double endedAt = Now();
    ASSERT_TRUE(t.StepUntil([&] { return TemporaryFactor() == 1.0; }, 100, 0.01));
    // The factor may stay on until the next end check, at most 0.1 s later. The extra 0.011 allows
    // for one step of 0.01 plus rounding.
    EXPECT_LE(Now() - endedAt, 0.1 + 0.011);
    // The factor was 2 when the boost began and 3 when it ended. Dividing by the starting 2 would
    // leave the floor at 1.5 times its power, so exact equality proves that the raised factor was
    // removed.
    EXPECT_EQ(Floor(0).Power(), power);
    EXPECT_EQ(Floor(0).PowerMultiplier(), multiplier);
    EXPECT_EQ(events, (std::vector<std::string>{"change", "added 10", "change"}));

    t.Step();
    EXPECT_EQ(ReadBoostFile().ActiveBoostEndTimestamp(), 0.0);
    t.Advance(1.0);
    EXPECT_EQ(events.size(), 3U) << "the end check stopped with the boost";
}

TEST_F(TemporaryBoostControllerTest, AnIncrementWithoutABoostWaitsForTheNextOne)
{
    StartListening();
    const double power = Floor(0).Power();
    Boost().IncrementPowerMultiplier(0.5f);
    // The increment is added to the factor, not multiplied in: 2 + 0.5 = 2.5.
    EXPECT_EQ(Boost().PowerMultiplier(), 2.5f);
    EXPECT_EQ(Floor(0).Power(), power);
    Boost().AddActiveBoost(5.0f);
    EXPECT_EQ(Floor(0).Power(), 2.5 * power);
}

TEST_F(TemporaryBoostControllerTest, ABoostAddedJustAfterTheEndNeverCarriesTheFactorTwice)
{
    StartListening();
    Boost().AddActiveBoost(1.0f);
    // Past the end, but before the next end check has seen it.
    ASSERT_TRUE(t.StepUntil([&] { return !Boost().IsBoostActive(); }, 2000, 0.001));
    // The boost has ended by the clock but its factor is still on the floor. Applying a new one on
    // top without removing this one would give 4.
    ASSERT_EQ(TemporaryFactor(), 2.0);

    Boost().AddActiveBoost(5.0f);
    EXPECT_EQ(TemporaryFactor(), 2.0);
    // The second boost first closes the old one and then starts afresh, hence two changes in a row
    // before its "added". An extension would have raised none.
    EXPECT_EQ(events, (std::vector<std::string>{"change", "added 1", "change", "change", "added 5"}));
    // The extra 0.2 s past the five leaves room for the end check, which raises the sixth event.
    t.Advance(5.2, 0.05);
    EXPECT_EQ(TemporaryFactor(), 1.0);
    EXPECT_EQ(events.size(), 6U);
}

TEST_F(TemporaryBoostControllerTest, TimeThatIsNotAPositiveNumberAndFactorsBelowZeroAreRefused)
{
    Testing::CapturingLogSink log;
    StartListening();
    // Infinity passes a plain test for being above zero, so it is tried along with zero, a
    // negative and NaN.
    for (float seconds : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        Boost().AddActiveBoost(seconds);
    }
    EXPECT_FALSE(Boost().IsBoostActive());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log.Count("a boost of"), 4U);

    Boost().AddActiveBoost(5.0f);
    // From a factor of 2 these would lead to 0, -5 and NaN. Zero is refused too, since a floor
    // multiplied by it could not be divided back.
    for (float increment : {-2.0f, -7.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        Boost().IncrementPowerMultiplier(increment);
    }
    EXPECT_EQ(Boost().PowerMultiplier(), 2.0f);
    EXPECT_EQ(TemporaryFactor(), 2.0);
    EXPECT_EQ(log.Count("increment of"), 3U);
}

TEST_F(TemporaryBoostControllerTest, TheCapHoldsForTheFirstBoostToo)
{
    // Settings are turned into the module's resource during start-up, so they have to be changed
    // before it.
    boostSettings["_useMaxDuration"] = "true";
    boostSettings["_maxDuration"] = "100";
    StartListening();
    Boost().AddActiveBoost(300.0f);
    EXPECT_DOUBLE_EQ(Boost().RemainingTime(), 100.0);
    EXPECT_EQ(events.back(), "added 300") << "listeners hear the time asked for";
}

TEST_F(TemporaryBoostControllerTest, AStopTakesTheFactorOffAndTheNextInitialisationPutsItBackOnce)
{
    StartListening();
    Boost().AddActiveBoost(60.0f);
    t.Step();
    boost->Stop();
    // The boost still has time left, but its factor must leave the floors with the controller, or
    // the next initialisation would multiply them a second time.
    EXPECT_EQ(TemporaryFactor(), 1.0);
    EXPECT_EQ(boost->Controller(), nullptr);

    bool initialised = false;
    boost->Init([&initialised] { initialised = true; });
    ASSERT_TRUE(t.StepUntil([&] { return initialised; }));
    EXPECT_EQ(TemporaryFactor(), 2.0);
    // Some steps pass while the module initialises, so the time left may fall slightly short of
    // 60.
    EXPECT_NEAR(Boost().RemainingTime(), 60.0, 0.05) << "the boost keeps its end";
    t.Advance(61.0, 0.05);
    EXPECT_EQ(TemporaryFactor(), 1.0);
}

// ---- Extending ----

struct ExtendCase
{
    const char* name;
    bool useMaxDuration;
    float maxDuration;
    float first;
    double elapsed;
    float added;
    double expectedLeft;
};

// GoogleTest finds this overload by argument type and prints the case name on failure instead of
// the raw bytes of the struct.
void PrintTo(const ExtendCase& c, std::ostream* os)
{
    *os << c.name;
}

class TemporaryBoostExtendTest : public testing::TestWithParam<ExtendCase>, public Testing::BoostFixture
{ };

TEST_P(TemporaryBoostExtendTest, AddsToTheTimeLeftWithinTheCapWithoutAChange)
{
    const ExtendCase& c = GetParam();
    boostSettings["_useMaxDuration"] = c.useMaxDuration ? "true" : "false";
    boostSettings["_maxDuration"] = Num(c.maxDuration);
    Start();
    Boost().AddActiveBoost(c.first);
    // A quarter second is exact in binary, so many steps add up without drift and the tight
    // tolerance below holds.
    t.Advance(c.elapsed, 0.25);
    int changes = 0;
    std::vector<float> added;
    auto onChange = Boost().OnActiveBoostChange().Subscribe([&changes]() { changes++; });
    auto onAdded = Boost().OnActiveBoostAdded().Subscribe([&added](float seconds) { added.push_back(seconds); });

    Boost().AddActiveBoost(c.added);
    EXPECT_NEAR(Boost().RemainingTime(), c.expectedLeft, 1e-6);
    // Extending a running boost leaves it active, so listeners hear of the added time but of no
    // change, and the factor stays at 2 rather than growing to 4.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(added, std::vector<float>{c.added});
    EXPECT_EQ(Floor(0).PowerTemporaryMultiplier(), 2.0);
}

// All three cases have 50 s left when more is added. Adding 80 gives 130 without a cap and 100
// with one, while adding 30 gives 80, which is under the cap.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemporaryBoostExtendTest,
    testing::Values(
        ExtendCase{"Uncapped", false, 0.0f, 100.0f, 50.0, 80.0f, 130.0},
        ExtendCase{"CappedAtTheMaximum", true, 100.0f, 100.0f, 50.0, 80.0f, 100.0},
        ExtendCase{"WithinTheMaximum", true, 100.0f, 100.0f, 50.0, 30.0f, 80.0}),
    [](const testing::TestParamInfo<ExtendCase>& p) { return std::string(p.param.name); });

// ---- Offline share ----

struct OfflineShareCase
{
    const char* name;
    float factor;
    float maxOfflineTime;
    float away;
    /// When the saved boost ends, from now; none: no boost record.
    std::optional<double> endFromNow;
    // The share is 1 + (factor - 1) * boosted / counted, where the counted time is the time away
    // cut to the offline maximum.
    double expected;
};

void PrintTo(const OfflineShareCase& c, std::ostream* os)
{
    *os << c.name;
}

class TemporaryBoostOfflineShareTest : public testing::TestWithParam<OfflineShareCase>, public Testing::BoostFixture
{ };

TEST_P(TemporaryBoostOfflineShareTest, IsTheBoostedPartOfTheCountedTimeAway)
{
    const OfflineShareCase& c = GetParam();
    boostSettings["_powerMultiplier"] = Num(c.factor);
    settings["_maxOfflineTime"] = Num(c.maxOfflineTime);
    if (c.endFromNow)
    {
        // The record must be on disk before the start, as loading is what brings the saved end
        // into the controller.
        WriteBoostEnd(*c.endFromNow);
    }
    Start();
    // With a factor of 3 and 3600 s counted, the tolerance corresponds to 0.18 s, room for the
    // clock to move between writing the end and asking for the share.
    EXPECT_NEAR(Boost().OfflineRewardFactor(c.away), c.expected, 1e-4);
}

// Counting runs from the start of the absence. In PartOfTheCappedTime the player was away 7200 s
// and the boost ended 5400 s ago, so it covered the first 1800 of 3600 counted seconds: 1 + 2 *
// 1800 / 3600 = 2. In BoostedBeyondTheCap it covered 6200 s, more than is counted, so the full 3
// applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemporaryBoostOfflineShareTest,
    testing::Values(
        OfflineShareCase{"EndedPartWayThrough", 3.0f, 7200.0f, 3600.0f, -2400.0, 1.0 + 1200.0 * 2.0 / 3600.0},
        OfflineShareCase{"StillRunning", 3.0f, 7200.0f, 3600.0f, 600.0, 3.0},
        OfflineShareCase{"EndedAsTheTimeAwayBegan", 3.0f, 7200.0f, 3600.0f, -3600.0, 1.0},
        OfflineShareCase{"EndedLongBefore", 3.0f, 7200.0f, 3600.0f, -90000.0, 1.0},
        OfflineShareCase{"PartOfTheCappedTime", 3.0f, 3600.0f, 7200.0f, -5400.0, 2.0},
        OfflineShareCase{"BoostedBeyondTheCap", 3.0f, 3600.0f, 7200.0f, -1000.0, 3.0},
        OfflineShareCase{"NoBoostEver", 3.0f, 7200.0f, 3600.0f, std::nullopt, 1.0}),
    [](const testing::TestParamInfo<OfflineShareCase>& p) { return std::string(p.param.name); });

} // namespace
