/*
 * Checks how the fishing settings take remote records: a good record changes the members it names,
 * and a bad one leaves everything as authored. Tiers and Multipliers turn the settings into short
 * strings, so one comparison covers a whole list and shows any unwanted change. The remaining
 * tests look at equations and rewards, at the remote text being applied once per loaded settings,
 * and at weighted picks from a tier.
 */
#include "FishingTestSupport.h"
#include "fishing/FishableDepthTier.h"
#include "framework/remote/RemoteConfig.h"
#include "support/MapRemoteConfigProvider.h"

#include <ostream>

#include <gtest/gtest.h>

namespace {

class FishingGameSettingsTest : public testing::Test, protected Testing::FishingFixtureBase
{
protected:
    /// The tiers as (min depth, max depth, min quantity, max quantity, entry keys).
    std::string Tiers()
    {
        std::string out;
        for (const Fishing::FishableDepthTier& tier : Settings().FishableDepthTiers())
        {
            out += std::to_string(static_cast<int>(tier.MinDepth())) + "-"
                + std::to_string(static_cast<int>(tier.MaxDepth())) + " x" + std::to_string(tier.MinQuantity()) + "-"
                + std::to_string(tier.MaxQuantity());
            for (const auto& entry : tier.FishableChances())
            {
                out += " " + (entry.Pick() != nullptr ? entry.Pick()->Key() : std::string("?"));
            }
            out += ";";
        }
        return out;
    }

    // Puts the soft currency, hard currency and spin wheel ticket multipliers side by side, so 2,
    // 3 and 4 read as 234. With no separator between them, test values should stay at one digit.
    std::string Multipliers()
    {
        auto text = [](float v) {
            return std::to_string(static_cast<int>(v));
        };
        return text(Settings().SoftCurrencyWatchVideoMultiplier()) + text(Settings().HardCurrencyWatchVideoMultiplier())
            + text(Settings().SpinWheelTicketsWatchVideoMultiplier());
    }
};

// The tiers that the fixture's settings start with: the first reaches from depth 2 to 10, holds 3
// to 5 fish and can yield Sardine or Tuna. It has to match the authored data, since refused
// records are compared with it.
constexpr const char* kAuthoredTiers = "2-10 x3-5 Sardine Tuna;10-30 x1-2 Chest;";

struct RemoteCase
{
    const char* name;
    const char* json;
    bool applied;
    const char* tiers;
    const char* multipliers;
};

void PrintTo(const RemoteCase& c, std::ostream* os)
{
    *os << c.name;
}

class FishingGameSettingsRemote : public FishingGameSettingsTest, public testing::WithParamInterface<RemoteCase>
{ };

TEST_P(FishingGameSettingsRemote, ARecordAppliesOnlyItsMembersAndOnlyWhenAllOfThemAreGood)
{
    const RemoteCase& c = GetParam();
    EXPECT_EQ(Settings().FromJson(c.json), c.applied);
    EXPECT_EQ(Tiers(), c.tiers);
    EXPECT_EQ(Multipliers(), c.multipliers);
}

// Some refused rows pair a good member with a bad one: a hard currency multiplier of 5 would turn
// 234 into 254, so an unchanged 234 shows that nothing is written until the whole record has
// passed. Tiers are replaced as a list, not merged, and members left out read as 0, which is why a
// tier with just maxDepth 1 becomes 0-1 x0-0. Equal depths such as 3-3 are accepted, while 9-1 is
// not. The quantity of 2000000000 would fit into 32 bits and is still refused.
INSTANTIATE_TEST_SUITE_P(
    Records, FishingGameSettingsRemote,
    testing::Values(
        RemoteCase{"EmptyTextChangesNothing", "", false, kAuthoredTiers, "234"},
        RemoteCase{"NotJson", "{tiers", false, kAuthoredTiers, "234"},
        RemoteCase{
            "MultipliersOnlyKeepTheTiers", R"({"hardCurrencyWatchVideoMultiplier": 5})", true, kAuthoredTiers, "254"},
        RemoteCase{
            "TiersOnlyKeepTheMultipliers",
            R"({"fishableDepthTierConfigs": [{"minDepth": 1, "maxDepth": 4, "minQuantity": 2, "maxQuantity": 3,
                "fishableChances": [{"key": "Tuna", "chances": 1}]}]})",
            true,
            "1-4 x2-3 Tuna;",
            "234"},
        RemoteCase{
            "MoreTiersAddTiers",
            R"({"fishableDepthTierConfigs": [{"maxDepth": 1}, {"maxDepth": 2}, {"minDepth": 3, "maxDepth": 3}]})",
            true,
            "0-1 x0-0;0-2 x0-0;3-3 x0-0;",
            "234"},
        RemoteCase{
            "AnUnknownKeyIsLeftOut",
            R"({"fishableDepthTierConfigs": [{"maxDepth": 5, "fishableChances": [{"key": "Whale", "chances": 1},
                {"key": "Sardine", "chances": 2}]}]})",
            true,
            "0-5 x0-0 Sardine;",
            "234"},
        RemoteCase{
            "AZeroMultiplierRefusesTheRecord",
            R"({"softCurrencyWatchVideoMultiplier": 0, "hardCurrencyWatchVideoMultiplier": 5})",
            false,
            kAuthoredTiers,
            "234"},
        RemoteCase{
            "ABadTierLaterRefusesEverything",
            R"({"hardCurrencyWatchVideoMultiplier": 5, "fishableDepthTierConfigs": [{"maxDepth": 5},
                {"minDepth": 9, "maxDepth": 1}]})",
            false,
            kAuthoredTiers,
            "234"},
        RemoteCase{
            "AHugeQuantityRefusesTheRecord",
            R"({"fishableDepthTierConfigs": [{"maxDepth": 5, "maxQuantity": 2000000000}]})",
            false,
            kAuthoredTiers,
            "234"},
        RemoteCase{
            "ABadEquationRefusesTheRecord",
            R"({"hardCurrencyWatchVideoMultiplier": 5, "maxRewardsEquationConfig": {"type": "NoSuchEquation", "data": {}}})",
            false,
            kAuthoredTiers,
            "234"},
        RemoteCase{
            "TiersThatAreNotAListRefuseTheRecord",
            R"({"fishableDepthTierConfigs": {"minDepth": 1}})",
            false,
            kAuthoredTiers,
            "234"}),
    [](const testing::TestParamInfo<RemoteCase>& row) { return std::string(row.param.name); });

// The record names the depth equation alone, so depth becomes 12 while the catch limit keeps its
// 5. Sardine's new random reward makes it a chest. Tuna is not mentioned and must keep the very
// same reward object, which is why its pointer is stored first. The unknown key Nobody is passed
// over without refusing the rest.
TEST_F(FishingGameSettingsTest, EquationsAndRewardsAreReplacedByGoodRecordsOnly)
{
    SetEquations(30.0, 5.0);
    Framework::IReward* tunaReward = Model("Tuna").Reward();
    ASSERT_TRUE(Settings().FromJson(R"({
        "fishingDepthEquationConfig": {"type": "com.Orvanta.VantrelFramework.SimpleValueEquationConfig", "data": {"value": 12}},
        "fishableModels": [{"rewardConfig": {"type": "com.Orvanta.VantrelFramework.RandomRewardConfig",
            "data": {"rewardsChances": []}}, "key": "Sardine"}, {"rewardConfig": {"type":
            "com.Orvanta.VantrelFramework.RandomRewardConfig", "data": {"rewardsChances": []}}, "key": "Nobody"}]})"));
    EXPECT_DOUBLE_EQ(Settings().FishingDepthEquation()->Calc({}), 12.0);
    EXPECT_DOUBLE_EQ(Settings().MaxRewardsEquation()->Calc({}), 5.0);
    EXPECT_TRUE(Model("Sardine").IsChest());
    EXPECT_EQ(Model("Tuna").Reward(), tunaReward);
}

TEST_F(FishingGameSettingsTest, TheRemoteTextIsAppliedOncePerLoadedSettings)
{
    Testing::MapRemoteConfigProvider provider;
    provider.strings["FishingGameSettings"] = R"({"hardCurrencyWatchVideoMultiplier": 7})";
    Framework::RemoteConfig remote;
    remote.SetProvider(&provider);
    Settings().SetRemoteConfig(&remote, true);
    Settings().Setup(*module);
    EXPECT_EQ(Multipliers(), "274");
    // The new text differs from the first, so a second application would show as 294.
    provider.strings["FishingGameSettings"] = R"({"hardCurrencyWatchVideoMultiplier": 9})";
    Settings().Setup(*module);
    EXPECT_EQ(Multipliers(), "274");
}

TEST_F(FishingGameSettingsTest, ATierPicksByWeightAndATierWithoutEntriesPicksNothing)
{
    Fishing::FishableDepthTier& shallow = Settings().FishableDepthTiers()[0];
    EXPECT_FLOAT_EQ(shallow.TotalChances(), 4.0f);
    // Scripted draws replace chance. Both lie within the total weight of 4, and the two picks
    // reach different entries of the tier.
    draws = {3.5f, 0.5f};
    EXPECT_EQ(shallow.Pick(), &Model("Sardine"));
    EXPECT_EQ(shallow.Pick(), &Model("Tuna"));
    ASSERT_TRUE(Settings().FromJson(R"({"fishableDepthTierConfigs": [{"maxDepth": 5, "minQuantity": 3, "maxQuantity": 4,
        "fishableChances": [{"key": "Whale", "chances": 1}]}]})"));
    // The tier is fetched again because the record replaced the list that shallow refers to. Its
    // one key is unknown and was dropped, so Pick returns null even though the tier asks for at
    // least 3 fish; callers have to expect that.
    EXPECT_EQ(Settings().FishableDepthTiers()[0].Pick(), nullptr);
    EXPECT_TRUE(log.Contains("Whale"));
}

} // namespace
