/*
 * Checks how boost settings loaded from JSON resources treat values that cannot be used. A usable
 * resource keeps its numbers, while a bad one falls back and logs why.
 */
#include "app/GameTypes.h"
#include "economy/boost/TemporaryBoostsSettings.h"
#include "support/TestEngine.h"

#include <string>

#include <gtest/gtest.h>

TEST(TemporaryBoostsSettings, UnusableFactorsAndCapsFallBackToSafeValues)
{
    Testing::TestEngine t;
    // Registers the game's types before the resources that name one of them are loaded.
    App::RegisterGameTypes(t.Engine());
    Testing::CapturingLogSink log;
    auto& resources = t.Engine().GetResources();
    resources.AddSource("Good", R"({"type": "TemporaryBoostsSettings", "fields": {"_powerMultiplier": 3,
        "_useMaxDuration": true, "_maxDuration": 600}})");
    resources.AddSource("Bad", R"({"type": "TemporaryBoostsSettings", "fields": {"_powerMultiplier": 0,
        "_useMaxDuration": true, "_maxDuration": -1}})");
    auto* good = resources.Load<Economy::Boost::TemporaryBoostsSettings>("Good");
    auto* bad = resources.Load<Economy::Boost::TemporaryBoostsSettings>("Bad");
    ASSERT_NE(good, nullptr);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(good->PowerMultiplier(), 3.0f);
    EXPECT_TRUE(good->UseMaxDuration());
    EXPECT_EQ(good->MaxDuration(), 600.0f);
    // A factor of 0 is replaced by the default factor.
    EXPECT_EQ(bad->PowerMultiplier(), Economy::Boost::TemporaryBoostsSettings::kDefaultPowerMultiplier);
    // A maximum of -1 s switches the cap off, although the resource asks for one.
    EXPECT_FALSE(bad->UseMaxDuration());
    EXPECT_TRUE(log.Contains("a boost factor of 0 is not usable"));
    EXPECT_TRUE(log.Contains("is not capped"));
}
