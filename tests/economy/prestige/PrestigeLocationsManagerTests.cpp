/*
 * Checks how the number of prestiges made is turned into a current location and a progress within
 * it, and when a change of location is announced. The fixture registers three locations, a
 * settings record and the locations module. StartAt then brings up prestige before the locations
 * module, because the manager derives its answer from the prestige count. Tests that watch
 * announcements call Listen after StartAt and then prestige through the controller, so what was
 * loaded at the start is not recorded. The needs of 3, 5 and 4 put the boundaries at counts 3, 8
 * and 12.
 */
#include "economy/prestige/Location.h"
#include "economy/prestige/PrestigeFixture.h"
#include "economy/prestige/PrestigeLocationsManager.h"
#include "economy/prestige/PrestigeLocationsModule.h"
#include "economy/prestige/PrestigeLocationsSettings.h"

#include <vector>

#include <gtest/gtest.h>

using namespace Economy::Prestige;

namespace {

/// Prestige with three locations needing 3, 5 and 4 prestiges, the count read from the record.
class LocationsFixture : public Testing::PrestigeFixture
{
public:
    LocationsFixture()
    {
        auto& resources = t.Engine().GetResources();
        resources.AddSource("Reef", R"({"type": "Location", "fields": {"_prestigesToComplete": 3}})");
        resources.AddSource("Lagoon", R"({"type": "Location", "fields": {"_prestigesToComplete": 5}})");
        resources.AddSource("Trench", R"({"type": "Location", "fields": {"_prestigesToComplete": 4}})");
        // The order of this list is the location index the tests expect: Reef is 0, Lagoon 1 and
        // Trench 2.
        resources.AddSource(
            "LocationsSettings",
            R"({"type": "PrestigeLocationsSettings", "fields": {"_locations": ["Reef", "Lagoon", "Trench"]}})");
        resources.AddSource(
            "Locations",
            R"({"type": "PrestigeLocationsModule", "fields": {"_settings": "LocationsSettings", "_prestige": "Prestige"}})");
        locations = resources.Load<PrestigeLocationsModule>("Locations");
    }

    /// Starts prestige with `count` prestiges made (none saved for -1), then the locations.
    void StartAt(int count)
    {
        // The record has to be on disk before StartPrestige, which reads the count from it. For -1
        // no record is written and the setting is changed instead, so the game starts without any
        // progress.
        if (count >= 0)
        {
            WritePrestigeRecord(count, 0.0, 1.0);
        }
        else
        {
            settings->SetFirstPrestigeHasNoProgress(true);
        }
        StartPrestige();
        bool done = false;
        locations->Setup(manager, [&] { done = true; });
        t.StepUntil([&] { return done; });
        // The flag is cleared before Init. Otherwise the second StepUntil would see the true left
        // by Setup and return before the module is initialised.
        done = false;
        locations->Init([&] { done = true; });
        t.StepUntil([&] { return done; });
    }

    PrestigeLocationsManager& Manager() { return *locations->Manager(); }

    /// Records every announced change of location.
    void Listen()
    {
        // The key is stored as a string, so later checks do not depend on the location reference
        // passed to the handler.
        subscription = Manager().OnBeforeLocationChange().Subscribe(
            [this](int index, Location& location) { announced.emplace_back(index, location.Key()); });
    }

    PrestigeLocationsModule* locations = nullptr;
    Platform::Subscription subscription;
    std::vector<std::pair<int, std::string>> announced;
};

struct CountCase
{
    const char* name;
    int count;
    int index;
    int prestiges;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

// The shared fixture is mixed in beside the GoogleTest base, so the same set-up serves
// parameterised and plain tests.
class LocationByCount : public LocationsFixture, public testing::TestWithParam<CountCase>
{ };

class PrestigeLocationsManagerTest : public LocationsFixture, public testing::Test
{ };

} // namespace

TEST_P(LocationByCount, FollowsFromThePrestigeCount)
{
    StartAt(GetParam().count);
    EXPECT_EQ(Manager().CurrentLocationIndex(), GetParam().index);
    EXPECT_EQ(Manager().CurrentLocationPrestiges(), GetParam().prestiges);
}

// Progress is the count less the needs of the earlier locations: 7 - 3 = 4 in Lagoon, and 12 - 8 =
// 4 in Trench. Past 12 both values stay where they are, so 40 also gives index 2 and progress 4.
INSTANTIATE_TEST_SUITE_P(
    PrestigeLocationsManager, LocationByCount,
    testing::Values(
        CountCase{"NoPrestigeYet", -1, -1, 0}, CountCase{"Start", 0, 0, 0}, CountCase{"SecondLocation", 3, 1, 0},
        CountCase{"WellIntoTheSecond", 7, 1, 4}, CountCase{"ThirdLocation", 8, 2, 0},
        CountCase{"EndOfTheLast", 12, 2, 4}, CountCase{"BeyondTheLast", 40, 2, 4}),
    [](const testing::TestParamInfo<CountCase>& p) { return p.param.name; });

TEST_F(PrestigeLocationsManagerTest, TheFirstPrestigeOfAGameAtMinusOneAnnouncesTheFirstLocation)
{
    StartAt(-1);
    EXPECT_EQ(Manager().CurrentLocation(), nullptr);
    Listen();
    ASSERT_EQ(Controller().Prestige(true), Economy::Prestige::EPrestigeResult::Prestiged);
    // An assertion that ends the test, because the next line reads element 0.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::make_pair(0, std::string("Reef")));
}

TEST_F(PrestigeLocationsManagerTest, TheLastPrestigeOfALocationAnnouncesTheNext)
{
    StartAt(2);
    EXPECT_TRUE(Manager().NextPrestigeIsLastOfLocation());
    EXPECT_TRUE(Manager().NextPrestigeChangeLocation());
    // The argument is the count after the prestige: the third one completes Reef, the second does
    // not.
    EXPECT_TRUE(Manager().IsLastPrestigeOfLocation(3));
    EXPECT_FALSE(Manager().IsLastPrestigeOfLocation(2));
    Listen();
    Spend(10.0);
    ASSERT_EQ(Controller().Prestige(true), Economy::Prestige::EPrestigeResult::Prestiged);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::make_pair(1, std::string("Lagoon")));
}

TEST_F(PrestigeLocationsManagerTest, APrestigeWithinALocationAnnouncesNothing)
{
    // Going from 1 to 2 stays inside Reef, which needs 3.
    StartAt(1);
    EXPECT_FALSE(Manager().NextPrestigeChangeLocation());
    Listen();
    ASSERT_EQ(Controller().Prestige(true), Economy::Prestige::EPrestigeResult::Prestiged);
    EXPECT_TRUE(announced.empty());
}

TEST_F(PrestigeLocationsManagerTest, TheLastLocationNeverMovesOn)
{
    // The twelfth prestige completes Trench (3 + 5 + 4 = 12). It counts as the last of its
    // location, yet no change follows because there is no location after it.
    StartAt(11);
    EXPECT_TRUE(Manager().NextPrestigeIsLastOfLocation());
    EXPECT_FALSE(Manager().NextPrestigeChangeLocation());
    Listen();
    ASSERT_EQ(Controller().Prestige(true), Economy::Prestige::EPrestigeResult::Prestiged);
    EXPECT_TRUE(announced.empty());
}
