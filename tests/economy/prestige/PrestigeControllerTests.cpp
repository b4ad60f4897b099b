/*
 * Exercises the prestige controller: what a start makes of present, missing and damaged records,
 * how spending turns into a grant, and what a prestige writes. Files and settings are prepared
 * first, because StartPrestige reads them; then coins are spent and Prestige is called. The
 * converted spending is rounded and capped, then multiplied by the reward factor and added to the
 * held pearls, and those pearls times the income factor give the earnings multiplier. A controller
 * grants one prestige, after which its records can still be written again.
 */
#include "economy/generators/GeneratorActions.h"
#include "economy/generators/GeneratorsSaveData.h"
#include "economy/prestige/PrestigeFixture.h"
#include "framework/persistence/MsgPackPersistenceProvider.h"
#include "support/SaveFiles.h"

#include <filesystem>

#include <gtest/gtest.h>

using Economy::Prestige::PrestigeController;

namespace {

class PrestigeControllerTest : public Testing::PrestigeFixture, public testing::Test
{
protected:
    Testing::CapturingLogSink log;
};

using Testing::ReadRecord;

} // namespace

TEST_F(PrestigeControllerTest, AFirstRunHoldsOneOverTheFactorSoTheMultiplierIsOne)
{
    StartPrestige();
    EXPECT_EQ(Controller().PrestigesCount(), 0);
    // The starting amount is 1 / 0.01 = 100 pearls, and 100 × 0.01 gives the neutral multiplier 1.
    EXPECT_DOUBLE_EQ(pearls->Value(), 100.0);
    EXPECT_DOUBLE_EQ(Controller().LastPrestigeCurrency(), 100.0);
    EXPECT_DOUBLE_EQ(Controller().CurrentPrestigeMultiplier(), 1.0);
    EXPECT_DOUBLE_EQ(Floor(0).PowerMultiplier(), 1.0);
}

TEST_F(PrestigeControllerTest, ASavedRecordRestoresCountSpendingAndLastCurrency)
{
    WritePrestigeRecord(3, 250.0, 40.0);
    WriteEconomyRecord(10.0, 300.0);
    StartPrestige();
    EXPECT_EQ(Controller().PrestigesCount(), 3);
    EXPECT_EQ(Controller().CurrentExchangeCurrency(), 250.0);
    EXPECT_EQ(Controller().LastPrestigeCurrency(), 40.0);
    EXPECT_DOUBLE_EQ(pearls->Value(), 300.0);
    EXPECT_DOUBLE_EQ(Controller().CurrentPrestigeMultiplier(), 3.0);
    EXPECT_DOUBLE_EQ(Floor(0).PowerMultiplier(), 3.0) << "every floor earns with the prestige multiplier";
    // The need is the last grant times the minimum factor, 40 × 1, converted back one to one into
    // 40 coins. The 250 already spent exceed it, so a prestige is available right after loading.
    EXPECT_DOUBLE_EQ(Controller().MinExchangeCurrencyNeeded(), 40.0);
    EXPECT_TRUE(Controller().PrestigeAvailable());
}

TEST_F(PrestigeControllerTest, ALostPrestigeFileKeepsThePrestigeCurrencyTheEconomySaved)
{
    // With no prestige file this resembles a first run, but the saved 740 pearls have to win over
    // the starting 100, or the player would lose them.
    WriteEconomyRecord(10.0, 740.0);
    StartPrestige();
    EXPECT_DOUBLE_EQ(pearls->Value(), 740.0);
    EXPECT_DOUBLE_EQ(Controller().CurrentPrestigeMultiplier(), 7.4);
    EXPECT_TRUE(log.Contains("There is no prestige record, but the economy holds 740"));
}

TEST_F(PrestigeControllerTest, AnUnreadablePrestigeFileKeepsThePrestigeCurrencyToo)
{
    WriteEconomyRecord(10.0, 740.0);
    // The file is present but cannot be read, which has to end like a missing one: count 0, with
    // the economy's pearls kept.
    WriteBytes(PrestigeFile(), {0x93, 0xa1});
    StartPrestige();
    EXPECT_DOUBLE_EQ(pearls->Value(), 740.0);
    EXPECT_EQ(Controller().PrestigesCount(), 0);
}

TEST_F(PrestigeControllerTest, UnusableSavedAmountsCountZero)
{
    // A NaN would spread through later sums and conversions, so it loads as 0, and so does a
    // negative amount.
    WritePrestigeRecord(2, std::nan(""), -5.0);
    StartPrestige();
    EXPECT_EQ(Controller().CurrentExchangeCurrency(), 0.0);
    EXPECT_EQ(Controller().LastPrestigeCurrency(), 0.0);
    EXPECT_TRUE(std::isfinite(Controller().CurrentPrestigeMultiplier()));
}

// One conversion result and the whole number of pearls it has to grant; the name labels the
// generated test.
struct RoundingCase
{
    const char* name;
    double converted;
    double granted;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name and not
// the bytes of the struct.
void PrintTo(const RoundingCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrestigeRounding : public Testing::PrestigeFixture, public testing::TestWithParam<RoundingCase>
{ };

TEST_P(PrestigeRounding, RoundsHalvesToTheEvenNeighbour)
{
    const double converted = GetParam().converted;
    // The conversion ignores the spending and returns the case's value, so the grant depends on
    // the rounding alone.
    settings->SetEquations(
        Testing::Constant(converted), Testing::SecondVariable(), Testing::Constant(0.01), Testing::Constant(1.0));
    StartPrestige();
    EXPECT_EQ(Controller().CurrentPrestigeCurrency(), GetParam().granted);
}

// A half goes to the even neighbour, so 12.5 falls to 12 and 13.5 rises to 14, while 12.5000001 is
// past the half and gives 13. Negative and NaN results grant 0.
INSTANTIATE_TEST_SUITE_P(
    PrestigeController, PrestigeRounding,
    testing::Values(
        RoundingCase{"TwelveAndAHalf", 12.5, 12.0}, RoundingCase{"ThirteenAndAHalf", 13.5, 14.0},
        RoundingCase{"TwoAndAHalf", 2.5, 2.0}, RoundingCase{"JustAboveAHalf", 12.5000001, 13.0},
        RoundingCase{"Negative", -3.0, 0.0}, RoundingCase{"NotANumber", std::nan(""), 0.0}),
    [](const testing::TestParamInfo<RoundingCase>& p) { return p.param.name; });

TEST_F(PrestigeControllerTest, TheMaximumFactorCapsTheGrantBeforeTheRewardMultiplier)
{
    WritePrestigeRecord(1, 5000.0, 40.0);
    WriteEconomyRecord(10.0, 140.0);
    settings->SetMaxPrestigeFactor(true, Testing::Constant(2.0));
    StartPrestige();
    // The cap is the last grant times the maximum factor, 40 × 2 = 80, far below the 5000 that the
    // spending converts to.
    EXPECT_EQ(Controller().MaxPrestigeCurrency(), 80.0);
    EXPECT_EQ(Controller().CurrentPrestigeCurrency(), 80.0);
    Controller().ImprovePrestigeRewardMultiplier(1.5);
    ASSERT_EQ(Controller().Prestige(false), Economy::Prestige::EPrestigeResult::Prestiged);
    // The last grant is remembered without the reward factor, so a later minimum or cap starts
    // from 80, although 80 × 1.5 = 120 pearls are paid.
    EXPECT_EQ(Controller().LastPrestigeCurrency(), 80.0);
    EXPECT_DOUBLE_EQ(pearls->Value(), 140.0 + 120.0);
    EXPECT_EQ(Controller().PrestigesCount(), 2);
}

TEST_F(PrestigeControllerTest, OnlySpendingCountsAndAvailabilityIsAnnouncedOnce)
{
    StartPrestige();
    ASSERT_EQ(Controller().MinExchangeCurrencyNeeded(), 100.0);
    int announced = 0;
    auto subscription = Controller().OnPrestigeAvailable().Subscribe([&] { announced++; });
    coins->Add(500.0);
    t.Step();
    EXPECT_EQ(Controller().CurrentExchangeCurrency(), 0.0) << "earning is not spending";
    // Two spendings within one frame both have to count: 4 + 6 = 10.
    coins->Substract(4.0);
    coins->Substract(6.0);
    t.Step();
    EXPECT_EQ(Controller().CurrentExchangeCurrency(), 10.0);
    EXPECT_EQ(announced, 0);
    // The total of 10 + 95 = 105 crosses the needed 100 and is announced; the 50 that follow stay
    // above it and must not announce again.
    coins->Substract(95.0);
    t.Step();
    EXPECT_TRUE(Controller().PrestigeAvailable());
    coins->Substract(50.0);
    t.Step();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(Controller().CurrentExchangeCurrency(), 155.0);
    t.Advance(1.5);
    EXPECT_EQ(ReadRecord<Economy::Prestige::PrestigeSaveData>(PrestigeFile()).CurrentExchangeCurrency(), 155.0)
        << "the spending is saved a second after it changes";
}

TEST_F(PrestigeControllerTest, APrestigeWithoutResetRunsNoActionButZeroesTheSpending)
{
    auto action = std::make_unique<Testing::CountingAction>();
    Testing::CountingAction& counter = *action;
    settings->AddResetProgressAction(std::move(action));
    StartPrestige();
    Spend(150.0);
    ASSERT_EQ(Controller().Prestige(false), Economy::Prestige::EPrestigeResult::Prestiged);
    EXPECT_EQ(counter.runs, 0);
    EXPECT_EQ(Controller().CurrentExchangeCurrency(), 0.0);
    EXPECT_EQ(Controller().PrestigesCount(), 1);
    // The 150 coins spent add 150 pearls to the starting 100, and 250 × 0.01 = 2.5.
    EXPECT_DOUBLE_EQ(pearls->Value(), 250.0);
    EXPECT_DOUBLE_EQ(Controller().CurrentPrestigeMultiplier(), 2.5);
}

TEST_F(PrestigeControllerTest, APrestigeWithResetWritesTheResetTowerBeforeItReloads)
{
    onSetUp = [this] {
        settings->AddResetProgressAction(std::make_unique<Economy::Generators::RestartGeneratorsAction>(module));
    };
    StartPrestige();
    SetCoins(1000.0);
    // Two floors are raised first, so that the zero levels read from the file later prove that the
    // reset was written.
    ASSERT_EQ(Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
    ASSERT_EQ(Floor(1).Upgrade(), Economy::EPurchaseResult::Bought);
    t.Step();
    int prestiges = 0;
    auto subscription = Controller().OnPrestige().Subscribe([&] { prestiges++; });
    ASSERT_EQ(Controller().Prestige(true), Economy::Prestige::EPrestigeResult::Prestiged);
    EXPECT_EQ(prestiges, 1);
    // Read straight from the files, as the reloaded scene does.
    const auto tower = ReadRecord<Economy::Generators::GeneratorsSaveData>(t.DataDir() / "Generators_2.gd");
    ASSERT_TRUE(tower.List().has_value());
    for (const auto& floor : *tower.List())
    {
        EXPECT_EQ(floor._level, 0u);
    }
    const auto record = ReadRecord<Economy::Prestige::PrestigeSaveData>(PrestigeFile());
    EXPECT_EQ(record.PrestigeCount(), 1);
    EXPECT_EQ(record.CurrentExchangeCurrency(), 0.0);
    // With no record held in memory, the next load has to read what was just written.
    EXPECT_FALSE(prestige->Persistence()->HasData()) << "the held record is dropped";
    const auto economyRecord = ReadRecord<Economy::EconomySaveData>(t.DataDir() / "Economy_2.gd");
    EXPECT_DOUBLE_EQ(economyRecord.GetCurrencyDataByKey("Pearls")->Ammount(), pearls->Value());
    EXPECT_FALSE(log.Contains("There is no current scene to reload")) << "the scene change is the caller's";
}

TEST_F(PrestigeControllerTest, AFailedWriteIsAnsweredAndTheRecordsCanBeWrittenAgain)
{
    StartPrestige();
    Spend(150.0);
    // A folder where the record's file should be: every write of it fails.
    std::filesystem::create_directory(PrestigeFile());
    // The prestige counts although its writing fails. A second Prestige call is refused, so a
    // retry has to go through WriteRecords.
    EXPECT_EQ(Controller().Prestige(true), Economy::Prestige::EPrestigeResult::NotWritten);
    EXPECT_TRUE(log.Contains("could not all be written"));
    EXPECT_EQ(Controller().Prestige(true), Economy::Prestige::EPrestigeResult::AlreadyPrestiged)
        << "one prestige per controller";
    // Long enough for a delayed save to come due while the folder is still in the way; the records
    // have to stay writable after that.
    t.Advance(2.5);
    EXPECT_FALSE(Controller().WriteRecords());
    std::filesystem::remove(PrestigeFile());
    EXPECT_TRUE(Controller().WriteRecords());
    EXPECT_EQ(ReadRecord<Economy::Prestige::PrestigeSaveData>(PrestigeFile()).PrestigeCount(), 1);
    EXPECT_EQ(Controller().PrestigesCount(), 1) << "the prestige itself is not made twice";
    EXPECT_FALSE(log.Contains("There is no current scene to reload"));
}

TEST_F(PrestigeControllerTest, TheFirstPrestigeOfAGameStartingAtMinusOneGrantsAFixedAmount)
{
    settings->SetFirstPrestigeHasNoProgress(true);
    // The income factor equation gets the prestige count as its first variable: 0.5 while the
    // count is below zero, 0.01 from then on.
    settings->SetEquations(
        Testing::SecondVariable(),
        Testing::SecondVariable(),
        std::make_unique<Testing::FunctionEquation>([](std::span<const double> v) { return v[0] < 0 ? 0.5 : 0.01; }),
        Testing::Constant(1.0));
    auto action = std::make_unique<Testing::CountingAction>();
    Testing::CountingAction& counter = *action;
    settings->AddResetProgressAction(std::move(action));
    StartPrestige();
    EXPECT_EQ(Controller().PrestigesCount(), -1);
    // At count -1 the starting amount is 1 / 0.5 = 2 pearls.
    EXPECT_DOUBLE_EQ(pearls->Value(), 2.0);
    Spend(5000.0);
    ASSERT_EQ(Controller().Prestige(true), Economy::Prestige::EPrestigeResult::Prestiged);
    EXPECT_EQ(Controller().PrestigesCount(), 0);
    EXPECT_DOUBLE_EQ(pearls->Value(), 4.0) << "1 / factor at -1, whatever was spent";
    // Leaving count -1 skips the reset actions even though a reset was asked for.
    EXPECT_EQ(counter.runs, 0);
}
