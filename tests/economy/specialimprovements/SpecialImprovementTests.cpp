/*
 * Checks special improvements from purchase to save and restore, on the six-improvement game of
 * the fixture. The parameterised test buys levels in one game, copies its save files and compares
 * the effect with that in a second game started from them, once per kind of mechanic. The
 * remaining tests cover pricing, payment, unusable cost equations and the save record. Tests that
 * change the models or write a save file do so before StartAll, because that is when both are
 * read. Coins set by a test can pay only after the next Step.
 */
#include "SpecialImprovementsFixture.h"
#include "economy/generators/GeneratorActions.h"
#include "economy/specialimprovements/SpecialImprovementsSaveData.h"
#include "support/TestEngine.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

using Economy::SpecialImprovements::SpecialImprovementData;
using Economy::SpecialImprovements::SpecialImprovementsSaveData;
using Testing::SpecialImprovementsFixture;

namespace {

/// What one kind of mechanic changes in the game, read the same way in every run.
struct MechanicCase
{
    // Also becomes the suffix of the generated test name, so it has to be unique and made of
    // letters, digits or underscores.
    std::string name;
    // Key of the improvement that is bought, which is not always the one whose value is read.
    std::string improvement;
    // Reads one number through the fixture it is given, so the same function serves the game that
    // buys and the game that restores.
    std::function<double(SpecialImprovementsFixture&)> read;
};

void PrintTo(const MechanicCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpecialImprovementMechanics : public testing::TestWithParam<MechanicCase>
{ };

/// Three levels bought one by one leave the game exactly as a restart that restores the three
/// levels at once does.
TEST_P(SpecialImprovementMechanics, GiveTheSameEndStateAtPurchaseAndAtLoad)
{
    const MechanicCase& c = GetParam();
    // Declared outside the block so that the copied files outlast the first game and its data
    // directory.
    Testing::TempDir saves;
    double before = 0.0;
    double bought = 0.0;
    {
        // The block ends this game before the second is created, since only one engine may live at
        // a time.
        SpecialImprovementsFixture first;
        first.StartAll();
        first.SetCoins(1e9);
        ASSERT_EQ(first.Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
        // Read after the floor was bought, so the later difference comes from the improvement
        // alone.
        before = c.read(first);
        first.Buy(c.improvement, 3);
        bought = c.read(first);
        EXPECT_EQ(first.Improvement(c.improvement).Level(), 3);
        // Lets the game run on before copying, because CopySaves can take only what has already
        // reached the disk.
        first.t.Advance(1.5);
        Testing::CopySaves(first.t.DataDir(), saves.Path());
    }
    // Without this check a mechanic that does nothing would pass, as both games would agree on the
    // unchanged value.
    EXPECT_NE(bought, before) << "the mechanic acts";
    SpecialImprovementsFixture second;
    // The files must be in place before StartAll, which loads them.
    Testing::CopySaves(saves.Path(), second.t.DataDir());
    second.StartAll();
    EXPECT_EQ(second.Improvement(c.improvement).Level(), 3);
    // The running values are kept in single precision: one ratio at load against three at purchase.
    EXPECT_NEAR(c.read(second), bought, std::abs(bought) * 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, SpecialImprovementMechanics,
    testing::Values(
        // Running income multiplier 2, then 5, then 9: the floor earns 9 times as much.
        MechanicCase{
            "Income",
            "Income",
            [](SpecialImprovementsFixture& f) {
                return f.Floor(0).Power();
            }},
        MechanicCase{
            "CycleTime",
            "Speed",
            [](SpecialImprovementsFixture& f) {
                return f.Floor(0).Rate();
            }},
        MechanicCase{
            "FloorPrice",
            "Bargain",
            [](SpecialImprovementsFixture& f) {
                return f.Floor(0).UpgradeCost();
            }},
        MechanicCase{
            "OfflineIncome",
            "Offline",
            [](SpecialImprovementsFixture& f) {
                return static_cast<double>(f.Offline().OfflineRewardMultiplier());
            }},
        MechanicCase{
            "PrestigeReward",
            "Reward",
            [](SpecialImprovementsFixture& f) {
                return f.prestige->Controller()->PrestigeCurrencyRewardMultiplier();
            }},
        MechanicCase{
            "ImprovementPrices",
            "Cheaper",
            [](SpecialImprovementsFixture& f) {
                // Cheaper is bought but Income's price is read. Income stays at level 0, so three
                // levels take its price from 10 to 10 × (1 - 0.1 - 0.05 - 0.05) = 8.
                return f.Improvement("Income").NextLevelUpgradeCost();
            }}),
    [](const testing::TestParamInfo<MechanicCase>& p) { return p.param.name; });

class SpecialImprovementTest : public testing::Test, public SpecialImprovementsFixture
{ };

TEST_F(SpecialImprovementTest, TheIncomeMechanicsRunningMultiplierSumsItsLevels)
{
    StartAll();
    SetCoins(1e9);
    ASSERT_EQ(Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
    const double power = Floor(0).Power();
    Buy("Income", 3);
    auto* running = dynamic_cast<Economy::Generators::ImproveGeneratorsIncomeActionController*>(
        Improvement("Income").MechanicController());
    ASSERT_NE(running, nullptr);
    // The equation gives 2, 3 and 4 for levels 1 to 3. The running multiplier is their sum, 9, and
    // not their product, 24. Power is compared with its value before the purchases, so the effect
    // must be applied once and not compounded.
    EXPECT_DOUBLE_EQ(running->CurrentMultiplier(), 9.0);
    EXPECT_DOUBLE_EQ(Floor(0).Power(), power * 9.0);
}

TEST_F(SpecialImprovementTest, ThePriceOfTheNextLevelIsTheCostEquationAtTheCurrentLevel)
{
    StartAll();
    auto& income = Improvement("Income");
    EXPECT_EQ(income.Level(), 0);
    EXPECT_EQ(income.NextLevelUpgradeCost(), 10.0);
    // The price at level 0 is 10 + 10 × 0 = 10, so 25 coins leave 15. Level 1 then asks for 20,
    // and the refused purchase changes neither level nor coins.
    SetCoins(25);
    t.Step();
    ASSERT_EQ(income.Upgrade(), Economy::EPurchaseResult::Bought);
    EXPECT_EQ(Coins(), 15.0);
    EXPECT_EQ(income.NextLevelUpgradeCost(), 20.0);
    t.Step();
    EXPECT_EQ(income.Upgrade(), Economy::EPurchaseResult::NotEnoughCurrency) << "15 coins do not pay 20";
    EXPECT_EQ(income.Level(), 1);
    EXPECT_EQ(Coins(), 15.0);
}

TEST_F(SpecialImprovementTest, TheShownAmountPaysAndNothingIsSpentTwiceInAFrame)
{
    StartAll();
    SetCoins(5);
    t.Step();
    // Only the balance rises here. The amount shown is still the 5 of the last frame, and a
    // purchase must be covered by what the player sees.
    SetCoins(100);
    EXPECT_EQ(Improvement("Income").Upgrade(), Economy::EPurchaseResult::NotEnoughCurrency)
        << "the 100 coins are shown only from the next frame";
    t.Step();
    EXPECT_EQ(Improvement("Income").Upgrade(), Economy::EPurchaseResult::Bought);

    // 100 shown, 10 then 20 paid in one frame: the next 30 are not there any more.
    ASSERT_EQ(Improvement("Income").Upgrade(), Economy::EPurchaseResult::Bought);
    EXPECT_EQ(Coins(), 70.0);
    // Income is at level 2 and costs 30. After Speed takes 10, the shown 30 would still cover it
    // but the real balance of 20 does not, so a purchase has to pass both checks.
    SetCoins(30);
    t.Step();
    ASSERT_EQ(Improvement("Speed").Upgrade(), Economy::EPurchaseResult::Bought);
    EXPECT_EQ(Improvement("Income").Upgrade(), Economy::EPurchaseResult::NotEnoughCurrency)
        << "30 are shown but only 20 are left";
    EXPECT_EQ(Coins(), 20.0);
}

TEST_F(SpecialImprovementTest, TheMaximumLevelIsTheScreensToCheck)
{
    StartAll();
    Buy("Cheaper", 3);
    ASSERT_EQ(ModelOf("Cheaper").MaxLevel(), 3);
    // Upgrade sells a fourth level although the model's maximum is 3, so a caller that wants the
    // limit must compare Level with MaxLevel first.
    Buy("Cheaper", 1);
    EXPECT_EQ(Improvement("Cheaper").Level(), 4);
}

TEST_F(SpecialImprovementTest, PricesThatAreNotUsableCannotBePaid)
{
    // The cost equation gives -5 at each level, and a negative price is refused, not paid out to
    // the player.
    models["Income"] = Model(
        Action(
            "Generators.ImproveGeneratorsIncomeActionConfig",
            R"({"generatorsModule": "Generators", "multiplierEquation": )" + Linear(1, 1) + "}"),
        Linear(-5, 0),
        10);
    models.erase("Speed");
    order = {"Income", "Speed"};
    // This model has neither mechanic nor cost equation, which must not keep the game from
    // starting.
    models["Speed"] = R"({"type": "SpecialImprovementModel", "fields": {"_maxLevel": 2}})";
    Testing::CapturingLogSink log;
    StartAll();
    // With this many coins a refusal can come only from the price, not from a lack of money.
    SetCoins(1e9);
    t.Step();
    EXPECT_EQ(Improvement("Income").Upgrade(), Economy::EPurchaseResult::CannotBePriced);
    EXPECT_EQ(Improvement("Speed").Upgrade(), Economy::EPurchaseResult::CannotBePriced);
    EXPECT_EQ(Coins(), 1e9);
    EXPECT_TRUE(log.Contains("is not usable"));
    EXPECT_TRUE(log.Contains("has no cost equation"));
}

TEST_F(SpecialImprovementTest, AnUpgradeSavesTheLevelsAndTheCurrency)
{
    StartAll();
    Buy("Speed", 2);
    // The save is read from disk, so the game gets two frames to write it after the purchase.
    t.Step();
    t.Step();
    std::ifstream file(SaveFile(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    SpecialImprovementsSaveData saved;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), saved));
    ASSERT_TRUE(saved._specialImprovements.has_value());
    // Improvements still at level 0 are written too, in the order of the settings, which is why
    // Speed is at index 1.
    ASSERT_EQ(saved._specialImprovements->size(), order.size());
    EXPECT_EQ(*(*saved._specialImprovements)[1], (SpecialImprovementData{"Speed", 2}));
    EXPECT_EQ(*(*saved._specialImprovements)[0], (SpecialImprovementData{"Income", 0}));
    EXPECT_TRUE(std::filesystem::exists(t.DataDir() / "Economy_2.gd"));
}

TEST_F(SpecialImprovementTest, ASavedRecordIsMatchedByKey)
{
    // An entry of a removed improvement, a negative level and the entries out of order.
    SpecialImprovementsSaveData record;
    // The nullopt stands for an empty entry and has to be skipped. Gone matches no improvement and
    // is ignored.
    record._specialImprovements = std::vector<std::optional<SpecialImprovementData>>{
        SpecialImprovementData{"Gone", 7},
        SpecialImprovementData{"Offline", 2},
        std::nullopt,
        SpecialImprovementData{"Speed", -3},
        SpecialImprovementData{"Income", 1}};
    const auto bytes = Framework::MsgPackEncode(record);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // StartAll opens the file.
    std::ofstream(SaveFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Testing::CapturingLogSink log;
    StartAll();
    EXPECT_EQ(Improvement("Income").Level(), 1);
    EXPECT_EQ(Improvement("Offline").Level(), 2);
    EXPECT_EQ(Improvement("Speed").Level(), 0);
    EXPECT_EQ(Improvement("Bargain").Level(), 0) << "an improvement without an entry starts at 0";
    // The restored level also drives the price: 10 + 10 × 1 = 20.
    EXPECT_EQ(Improvement("Income").NextLevelUpgradeCost(), 20.0);
    EXPECT_TRUE(log.Contains("the saved level -3 is read as 0"));
    EXPECT_FALSE(special->Persistence()->HasData()) << "the loaded record is dropped after set-up";
}

TEST_F(SpecialImprovementTest, MechanicsThatCannotActAtLoadAreLogged)
{
    // The tower is not there, so the income mechanic cannot restore its effect.
    SpecialImprovementsSaveData record;
    record._specialImprovements =
        std::vector<std::optional<SpecialImprovementData>>{SpecialImprovementData{"Income", 2}};
    const auto bytes = Framework::MsgPackEncode(record);
    std::ofstream(SaveFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The hook must be assigned before StartAll, so that the tower is already stopped when the
    // saved level 2 is restored.
    onSetUp = [this] {
        module->Stop();
    };
    Testing::CapturingLogSink log;
    StartAll();
    EXPECT_TRUE(log.Contains("could not act when restored"));
}

} // namespace
