/*
 * Checks how a remote JSON record changes the improvement models loaded from the assets, and when
 * it must leave them alone. A test places the text with `Send`, starts the game with `StartAll`,
 * then compares `MaxLevels` with `AssetMaxLevels` and looks at prices and effects. The text has to
 * be in place before the start, because that is when it is read. The parameterized suite at the
 * end feeds in broken records and expects the asset values to survive whole.
 */
#include "SpecialImprovementsFixture.h"
#include "economy/specialimprovements/SpecialImprovementsConfig.h"
#include "support/TestEngine.h"

#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

using Economy::SpecialImprovements::SpecialImprovementsConfig;

namespace {

class SpecialImprovementsSettingsTest : public testing::Test, public Testing::SpecialImprovementsFixture
{
protected:
    // Reads the levels from the live models into a map sorted by key, so comparisons do not depend
    // on the order of the improvements.
    std::map<std::string, int> MaxLevels()
    {
        std::map<std::string, int> levels;
        for (const auto& improvement : Improvements().SpecialImprovements())
        {
            levels[improvement->Model().Key()] = improvement->Model().MaxLevel();
        }
        return levels;
    }

    // These numbers repeat what the assets hold, so a changed maximum level in an asset has to be
    // changed here too.
    static std::map<std::string, int> AssetMaxLevels()
    {
        return {{"Income", 10}, {"Speed", 5}, {"Bargain", 5}, {"Offline", 10}, {"Reward", 10}, {"Cheaper", 3}};
    }

    // Only stores the text under the settings' key; nothing is applied until a later setup reads
    // it.
    void Send(const std::string& json) { remoteProvider.strings["SpecialImprovementsSettings"] = json; }

    /// A valid entry for Income (a new price, its mechanic kept) and for Speed (a new mechanic).
    static std::string IncomeEntry()
    {
        return R"({"key": "Income", "mechanicConfig": {"type": "", "data": ""}, "costEquationConfig": )" + Linear(5, 5)
            + R"(, "maxLevel": 7})";
    }

    // Leaves out `costEquationConfig` on purpose, so the test can tell a missing part of an entry
    // from a replaced one.
    static std::string SpeedEntry()
    {
        return R"({"key": "Speed", "maxLevel": 4, "mechanicConfig": )"
            + Action(
                   "Generators.ImproveGeneratorsRateActionConfig",
                   R"({"generatorsModule": "Generators", "improveFactorEquation": )" + Value(0.2) + "}")
            + "}";
    }
};

TEST_F(SpecialImprovementsSettingsTest, ARemoteRecordReplacesTheValuesOfTheModelsItNames)
{
    Send(
        R"({"modelConfigs": [)" + IncomeEntry() + ", " + SpeedEntry()
        + R"(, {"key": "Income", "maxLevel": 99}, {"key": "Unknown", "maxLevel": 3}]})");
    StartAll();
    // Built from the asset keys alone, so the comparison also fails if the "Unknown" entry were to
    // create a model.
    auto expected = AssetMaxLevels();
    for (auto& [key, level] : expected)
    {
        level = 0; // a model missing from the list is offered no level
    }
    expected["Income"] = 7; // the first entry of a key wins
    expected["Speed"] = 4;
    EXPECT_EQ(MaxLevels(), expected);
    EXPECT_EQ(Improvement("Income").NextLevelUpgradeCost(), 5.0);
    EXPECT_EQ(Improvement("Speed").NextLevelUpgradeCost(), 10.0) << "no cost record: the asset's equation stays";

    // Taken before the purchase as the baseline: an improve factor of 0.2 leaves 1 - 0.2 = 0.8 of
    // this rate.
    const float rate = Floor(0).Rate();
    Buy("Speed", 1);
    EXPECT_FLOAT_EQ(Floor(0).Rate(), rate * 0.8f) << "the new mechanic";
    SetCoins(1e9);
    ASSERT_EQ(Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
    // Read after the floor's upgrade, so the doubling below comes from the Income purchase alone.
    const double power = Floor(0).Power();
    Buy("Income", 1);
    EXPECT_DOUBLE_EQ(Floor(0).Power(), power * 2.0) << "the asset's mechanic was kept";
    EXPECT_TRUE(special->Settings().IsSetup());
}

TEST_F(SpecialImprovementsSettingsTest, TheRemoteRecordIsAppliedOncePerRun)
{
    Send(R"({"modelConfigs": [)" + IncomeEntry() + "]}");
    StartAll();
    ASSERT_EQ(ModelOf("Income").MaxLevel(), 7);
    // A different level from the first record: 2 here would mean that the second setup read the
    // remote text again, while 7 shows that the first values stayed.
    Send(R"({"modelConfigs": [{"key": "Income", "maxLevel": 2}]})");
    special->Clear();
    bool setUp = false;
    // Setup reports through its callback, possibly some frames later, so the engine is stepped
    // until the flag is set.
    special->Setup(manager, [&] { setUp = true; });
    t.StepUntil([&] { return setUp; });
    EXPECT_EQ(ModelOf("Income").MaxLevel(), 7);
}

TEST_F(SpecialImprovementsSettingsTest, RemoteValuesAreLeftAloneWhenTurnedOff)
{
    // Has to be cleared before `StartAll`. The record itself is valid and would otherwise lower
    // Income from 10 to 7 and the unnamed models to 0.
    useRemoteConfig = false;
    Send(R"({"modelConfigs": [)" + IncomeEntry() + "]}");
    StartAll();
    EXPECT_EQ(MaxLevels(), AssetMaxLevels());
}

TEST_F(SpecialImprovementsSettingsTest, TheRecordOfTheModelsReadsBackAsTheSameModels)
{
    StartAll();
    const std::string exported = SpecialImprovementsConfig::FromSettings(special->Settings()).ToJson();
    ASSERT_TRUE(special->Settings().FromJson(exported));
    EXPECT_EQ(MaxLevels(), AssetMaxLevels());
    EXPECT_EQ(Improvement("Income").NextLevelUpgradeCost(), 10.0);
    // Comparing the second export with the first also covers the values that the level and price
    // checks above do not look at.
    EXPECT_EQ(SpecialImprovementsConfig::FromSettings(special->Settings()).ToJson(), exported);
    EXPECT_FALSE(special->Settings().FromJson("")) << "an empty text changes nothing";
}

/// A remote text that must be refused whole.
struct BadRemoteCase
{
    std::string name;
    std::string json;
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BadRemoteCase& c, std::ostream* os)
{
    *os << c.name;
}

// Uses `WithParamInterface` and not `TestWithParam`, since the base fixture already derives from
// `testing::Test` and a second such base would be ambiguous.
class SpecialImprovementsSettingsBadRemote : public SpecialImprovementsSettingsTest,
                                             public testing::WithParamInterface<BadRemoteCase>
{ };

/// The first entry is valid; what follows is not. Nothing of the record is applied.
TEST_P(SpecialImprovementsSettingsBadRemote, ChangesNoModelAndIsLogged)
{
    Send(GetParam().json);
    // Created before the start so that it catches what is logged while the record is refused.
    Testing::CapturingLogSink log;
    StartAll();
    EXPECT_EQ(MaxLevels(), AssetMaxLevels());
    EXPECT_EQ(Improvement("Income").NextLevelUpgradeCost(), 10.0);
    EXPECT_TRUE(log.Contains("[ERROR]"));
    EXPECT_TRUE(log.Contains("the assets' values are kept") || log.Contains("nothing is changed"));
    // The Speed model must still be usable with its asset mechanic after the refusal.
    Buy("Speed", 1);
}

// Puts a valid Income entry ahead of `second`. If entries were applied one at a time before the
// whole record was checked, Income would end with level 7 and price 5, where the test expects 10
// and 10.
std::string Entries(const std::string& second)
{
    return R"({"modelConfigs": [)" + std::string(R"({"key": "Income", "maxLevel": 7, "costEquationConfig": )")
        + Testing::SpecialImprovementsFixture::Linear(5, 5) + "}, " + second + "]}";
}

// The cases break either the text as a whole or, through `Entries`, only the second entry.
// "TooLong" is one character over the limit. The names become part of the test names, so they must
// be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Remote, SpecialImprovementsSettingsBadRemote,
    testing::Values(
        BadRemoteCase{"NotJson", R"({"modelConfigs": [)"}, BadRemoteCase{"NoList", R"({"models": []})"},
        BadRemoteCase{"ListNotAnArray", R"({"modelConfigs": {"key": "Income"}})"},
        BadRemoteCase{"NotAnObject", R"([1, 2])"}, BadRemoteCase{"EntryNotAnObject", Entries("3")},
        BadRemoteCase{"KeyNotAString", Entries(R"({"key": 5})")},
        BadRemoteCase{"MaxLevelNotANumber", Entries(R"({"key": "Speed", "maxLevel": "five"})")},
        BadRemoteCase{"MaxLevelBelowZero", Entries(R"({"key": "Speed", "maxLevel": -1})")},
        BadRemoteCase{"MechanicOfAnUnknownType", Entries(R"({"key": "Speed", "maxLevel": 4,
                "mechanicConfig": {"type": "com.Orvanta.Nothing", "data": "{}"}})")},
        BadRemoteCase{"MechanicWithBadData", Entries(R"({"key": "Speed", "mechanicConfig": {
                "type": "com.Orvanta.VantrelFramework.Generators.ImproveGeneratorsRateActionConfig",
                "data": "{not json"}})")},
        BadRemoteCase{"CostEquationNotARecord", Entries(R"({"key": "Speed", "costEquationConfig": [1]})")},
        BadRemoteCase{"TooLong", std::string(Framework::RemoteConfig::kMaxSettingsText + 1, ' ')}),
    [](const testing::TestParamInfo<BadRemoteCase>& p) { return p.param.name; });

} // namespace
