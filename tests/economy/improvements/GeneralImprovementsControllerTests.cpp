/*
 * Drives the improvements controller through ImprovementsFixture and pins the rules of its window,
 * the ascending list of global indexes on sale. A test changes equations, list size or save file
 * first, because Start reads them while it builds the economy and loads the window; coins are set
 * afterwards. A purchase takes an entry out, appends the next index and multiplies one floor or
 * all of them, which the tests read back from the window, the coins, the controller's multipliers
 * and the floors themselves. The save holds window indexes alone, so the loading tests check that
 * purchases and factors are deduced from what is absent.
 */
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/ImprovementsFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Economy::Improvements::GeneralImprovementsController;
using Economy::Improvements::Improvement;

namespace {

/// With three floors the sequence runs floor 0, 1, 2, every floor, then floor 0 a level up.
TEST(GeneralImprovementsController, TheSequenceCyclesThroughTheFloorsThenAllThenTheNextLevel)
{
    Testing::ImprovementsFixture f;
    f.Start();
    // Here -1 stands for a null target, meaning every floor. The fixture has three floors, so a
    // cycle is four long: position 6 is level 6 / 4 = 1, local index 6 % 4 = 2, floor 2.
    const std::vector<int32_t> expectedTargets{0, 1, 2, -1, 0, 1, 2, -1, 0, 1, 2};
    for (size_t position = 0; position < expectedTargets.size(); position++)
    {
        const Improvement& improvement = f.Entry(position);
        SCOPED_TRACE("global index " + std::to_string(improvement.GlobalIndex()));
        EXPECT_EQ(improvement.GlobalIndex(), static_cast<int>(position));
        EXPECT_EQ(improvement.Level(), static_cast<int>(position / 4));
        EXPECT_EQ(improvement.LocalIndex(), static_cast<int>(position % 4));
        const int target = improvement.Target() != nullptr ? improvement.Target()->Index() : -1;
        EXPECT_EQ(target, expectedTargets[position]);
        EXPECT_FLOAT_EQ(improvement.PowerMultiplier(), 2.0f + static_cast<float>(position / 4));
        // The price doubles with each global index, not with each level: position 5 costs 10 × 32
        // = 320, although its level is only 1.
        EXPECT_DOUBLE_EQ(improvement.PurchaseCost(), 10.0 * std::pow(2.0, static_cast<double>(position)));
    }
}

/// Buying the head of the window three full cycles long, then bulk purchases: the window stays
/// eleven long, ascending and contiguous, and every floor carries the product of its factors.
TEST(GeneralImprovementsController, ThreeCyclesOfPurchasesKeepTheWindowAndMultiplyTheRightFloors)
{
    Testing::ImprovementsFixture f;
    // A flat price of 1 makes the coins spent equal to the number bought, so the balance checks
    // below also count purchases.
    f.priceEquation = Testing::ImprovementsFixture::List({1});
    f.Start();
    f.SetCoins(1000.0);
    std::vector<double> expected(3, 1.0);
    int appliedEvents = 0;
    auto appliedSubscription =
        f.Improvements().OnImprovementApplied().Subscribe([&](Improvement& bought, Improvement& appended) {
            appliedEvents++;
            // Buying index 0 from the window 0 to 10 appends 11, so the distance between bought
            // and appended is the list size as long as the head is bought.
            EXPECT_EQ(appended.GlobalIndex(), bought.GlobalIndex() + 11);
        });
    for (int g = 0; g < 12; g++)
    {
        Improvement& head = f.Entry(0);
        ASSERT_EQ(head.GlobalIndex(), g);
        // The integer division is deliberate: it gives the level, so g = 7 yields 2 + 1 = 3 and
        // not 3.75.
        const double factor = 2.0 + g / 4;
        // Local index 3 is the improvement of every floor; the others multiply just the floor with
        // their own local index.
        if (g % 4 == 3)
        {
            for (double& floor : expected)
            {
                floor *= factor;
            }
        }
        else
        {
            expected[static_cast<size_t>(g % 4)] *= factor;
        }
        ASSERT_EQ(f.Improvements().PurchaseImprovement(head), Economy::EPurchaseResult::Bought);
        std::vector<int32_t> window(11);
        for (int i = 0; i < 11; i++)
        {
            window[static_cast<size_t>(i)] = g + 1 + i;
        }
        EXPECT_EQ(f.Window(), window);
        // The vectors are compared exactly, which works because they hold products of small whole
        // numbers. After twelve purchases each floor has 2 × 2 × 3 × 3 × 4 × 4 = 576.
        EXPECT_EQ(f.Improvements().PowerMultipliers(), expected);
        EXPECT_EQ(f.FloorFactors(), expected);
    }
    EXPECT_EQ(appliedEvents, 12);
    EXPECT_EQ(f.Improvements().GetTotalImprovesPurchased(), 12);
    EXPECT_DOUBLE_EQ(f.Coins(), 1000.0 - 12.0);

    int count = 0;
    // The budget of 4.5 pays for four improvements at 1 each and leaves 0.5 unspent. The loop left
    // the window starting at 12, so 12 to 15 are bought and 16 becomes the head.
    EXPECT_DOUBLE_EQ(f.Improvements().PurchaseAllAffordableImprovements(4.5, count), 4.0);
    EXPECT_EQ(count, 4);
    const std::vector<int32_t> window = f.Window();
    EXPECT_EQ(window.front(), 16);
    EXPECT_EQ(window.size(), 11u);
    // The predicate matches a pair that is not consecutive, so reaching the end means there is no
    // gap, repeat or step backwards.
    EXPECT_TRUE(
        std::adjacent_find(window.begin(), window.end(), [](int32_t a, int32_t b) { return b != a + 1; })
        == window.end());
    EXPECT_EQ(f.Improvements().GetTotalImprovesPurchased(), 16);
    EXPECT_DOUBLE_EQ(f.Coins(), 1000.0 - 16.0);
}

TEST(GeneralImprovementsController, BuyingFromTheMiddleIsRestoredAloneAfterARestart)
{
    Testing::ImprovementsFixture f;
    f.Start();
    f.SetCoins(1000.0);
    int appliedPosition = -1;
    // This event belongs to the single improvement and reports a position. In a fresh window
    // position and global index coincide, so both subscriptions expect 2.
    auto subscription = f.Entry(2).OnImprovementApplied().Subscribe([&](int position) { appliedPosition = position; });
    std::vector<int> purchased;
    auto purchaseSubscription =
        f.Improvements().OnImprovementPurchase().Subscribe([&](const std::vector<Improvement*>& bought) {
            for (const Improvement* improvement : bought)
            {
                purchased.push_back(improvement->GlobalIndex());
            }
        });
    ASSERT_EQ(f.Improvements().PurchaseImprovement(f.Entry(2)), Economy::EPurchaseResult::Bought);
    EXPECT_EQ(appliedPosition, 2);
    EXPECT_EQ(purchased, std::vector<int>{2});
    // The gap at 2 stays open and 11 is added at the end: an out-of-order purchase does not
    // renumber or move the entries before it.
    EXPECT_EQ(f.Window(), (std::vector<int32_t>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_DOUBLE_EQ(f.Coins(), 1000.0 - 40.0) << "the price of improvement 2";
    // The save is still pending after the purchase. One step writes it, so the file and the
    // persistence record can be checked only after this.
    f.t.Step();
    EXPECT_EQ(f.ReadSave(), (std::vector<int32_t>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_FALSE(f.improvements->Persistence()->HasData()) << "the record is dropped once written";

    f.Restart();
    EXPECT_EQ(f.Window(), (std::vector<int32_t>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Index 2 is the sole index below the window's end that the window lacks, so only floor 2 gets
    // its factor of 2 back.
    EXPECT_EQ(f.Improvements().PowerMultipliers(), (std::vector<double>{1.0, 1.0, 2.0}));
    EXPECT_EQ(f.FloorFactors(), (std::vector<double>{1.0, 1.0, 2.0}));
}

TEST(GeneralImprovementsController, ASavedWindowIsCompletedToANewLengthAndItsGapsAreRestored)
{
    Testing::ImprovementsFixture f;
    f.listSize = 5;
    f.WriteSave(std::vector<int32_t>{5, 7, 8});
    f.Start();
    // The three saved entries are kept and 9 and 10 are added after the last. The gap at 6 is not
    // refilled, since it means that improvement was bought.
    EXPECT_EQ(f.Window(), (std::vector<int32_t>{5, 7, 8, 9, 10}));
    // The total is the five indexes before 5 plus the gap at 6. The same number comes from the
    // last index plus one, less the window size: 10 + 1 - 5 = 6.
    EXPECT_EQ(f.Improvements().GetTotalImprovesPurchased(), 6);
    // Bought: 0 (floor 0, ×2), 1 (floor 1, ×2), 2 (floor 2, ×2), 3 (all, ×2), 4 (floor 0, ×3), 6 (floor 2, ×3).
    EXPECT_EQ(f.Improvements().PowerMultipliers(), (std::vector<double>{12.0, 4.0, 12.0}));
    EXPECT_EQ(f.FloorFactors(), (std::vector<double>{12.0, 4.0, 12.0}));
}

TEST(GeneralImprovementsController, ALongerSavedWindowLosesItsLastEntries)
{
    Testing::ImprovementsFixture f;
    f.listSize = 3;
    f.WriteSave(std::vector<int32_t>{1, 2, 3, 4, 5});
    f.Start();
    // Entries are cut from the end, so 4 and 5 are merely not yet on sale and do not count as
    // bought. Only index 0 lies before the window, which gives floor 0 its factor of 2.
    EXPECT_EQ(f.Window(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(f.Improvements().PowerMultipliers(), (std::vector<double>{2.0, 1.0, 1.0}));
}

TEST(GeneralImprovementsController, TheTotalPurchasedIsDeducedFromTheWindow)
{
    Testing::ImprovementsFixture f;
    f.listSize = 3;
    f.WriteSave(std::vector<int32_t>{3, 5, 6});
    f.Start();
    // Indexes 0, 1 and 2 come before the window and 4 is a gap inside it, four in all.
    EXPECT_EQ(f.Improvements().GetTotalImprovesPurchased(), 4);
}

TEST(GeneralImprovementsController, ABulkPurchaseStopsAtTheFirstImprovementThatDoesNotFit)
{
    Testing::ImprovementsFixture f;
    // The third price is lower than the second on purpose: after paying 10 of the 25, the
    // remaining 15 cannot cover 20 but could cover 5. The purchase must stop at the 20 and not
    // skip ahead.
    f.priceEquation = Testing::ImprovementsFixture::List({10, 20, 5, 1000});
    f.Start();
    // The balance exceeds the budget of 25, so the budget is what ends the bulk purchase.
    f.SetCoins(100.0);
    int purchaseEvents = 0;
    auto subscription =
        f.Improvements().OnImprovementPurchase().Subscribe([&](const std::vector<Improvement*>& bought) {
            purchaseEvents++;
            ASSERT_EQ(bought.size(), 1u);
            EXPECT_EQ(bought[0]->GlobalIndex(), 0);
        });
    // Starting from -1 shows that the call writes the count itself and does not add to what the
    // caller passed.
    int count = -1;
    EXPECT_DOUBLE_EQ(f.Improvements().PurchaseAllAffordableImprovements(25.0, count), 10.0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(purchaseEvents, 1);
    EXPECT_DOUBLE_EQ(f.Coins(), 90.0);
    EXPECT_EQ(f.Window().front(), 1);

    // The head now costs 20, so 19 falls just short. NaN is included because comparisons with it
    // are false, and a check written the wrong way round would let it buy.
    for (const double budget : {0.0, 19.0, -5.0, std::numeric_limits<double>::quiet_NaN()})
    {
        EXPECT_DOUBLE_EQ(f.Improvements().PurchaseAllAffordableImprovements(budget, count), 0.0) << budget;
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(purchaseEvents, 1) << "nothing bought raises nothing";
    EXPECT_DOUBLE_EQ(f.Coins(), 90.0);
}

TEST(GeneralImprovementsController, AnImprovementOfEveryFloorMultipliesEachOneUnlessItsFactorIsOne)
{
    for (const double factor : {1.0, 2.0})
    {
        SCOPED_TRACE(factor);
        Testing::ImprovementsFixture f;
        f.factorEquation = Testing::ImprovementsFixture::List({factor});
        f.listSize = 3;
        // With 3 as the first entry, improvements 0 to 2 count as bought, one for each floor.
        // Every floor therefore starts at the factor, and buying 3 brings it to the factor
        // squared.
        f.WriteSave(std::vector<int32_t>{3, 4, 5});
        f.Start();
        f.SetCoins(1e9);
        // The floors are upgraded first so that the tower earns something; with zero income the
        // final ratio check would prove nothing.
        for (size_t floor = 0; floor < 3; floor++)
        {
            ASSERT_EQ(f.Floor(floor).Upgrade(), Economy::EPurchaseResult::Bought);
        }
        const double incomeBefore = f.Controller().GetTotalPowerPerSecond(false);
        ASSERT_GT(incomeBefore, 0.0);
        ASSERT_EQ(f.Entry(0).Target(), nullptr);
        ASSERT_EQ(f.Improvements().PurchaseImprovement(f.Entry(0)), Economy::EPurchaseResult::Bought);
        EXPECT_EQ(f.Improvements().PowerMultipliers(), std::vector<double>(3, factor * factor));
        EXPECT_EQ(f.FloorFactors(), std::vector<double>(3, factor * factor));
        // Income was measured after the first three factors were in place, so it grows by one
        // factor only, not by the square.
        EXPECT_DOUBLE_EQ(f.Controller().GetTotalPowerPerSecond(false), incomeBefore * factor);
    }
}

TEST(GeneralImprovementsController, AnImprovementOutsideTheWindowIsRefusedAndLogged)
{
    Testing::ImprovementsFixture f;
    f.Start();
    f.SetCoins(1000.0);
    Testing::CapturingLogSink log;
    // The window already holds its own improvement with index 3. This second object shows that
    // entries are matched by identity, so an equal index does not make it purchasable.
    Improvement stranger(*f.improvements, 3);
    EXPECT_EQ(f.Improvements().PurchaseImprovement(stranger), Economy::EPurchaseResult::NotOnSale)
        << "the same index, but not the same improvement";
    EXPECT_TRUE(log.Contains("Current improvements list does not contains requested improvement with global index 3"));
    EXPECT_EQ(f.Window().front(), 0);
    EXPECT_DOUBLE_EQ(f.Coins(), 1000.0);
    EXPECT_EQ(f.Improvements().PowerMultipliers(), std::vector<double>(3, 1.0));
}

TEST(GeneralImprovementsController, APurchaseStartedFromAPurchaseHandlerIsRefused)
{
    Testing::ImprovementsFixture f;
    f.Start();
    f.SetCoins(1000.0);
    // Starting from Bought makes the test fail if the handler never runs as well as if the nested
    // purchase succeeds.
    auto nestedResult = Economy::EPurchaseResult::Bought;
    auto subscription = f.Improvements().OnImprovementPurchase().Subscribe(
        [&](const std::vector<Improvement*>&) { nestedResult = f.Improvements().PurchaseImprovement(f.Entry(1)); });
    ASSERT_EQ(f.Improvements().PurchaseImprovement(f.Entry(0)), Economy::EPurchaseResult::Bought);
    // Entry 1 is in the window and affordable, so the refusal comes from the outer purchase still
    // being in progress.
    EXPECT_EQ(nestedResult, Economy::EPurchaseResult::NotOnSale);
    EXPECT_EQ(f.Window().front(), 1);
    EXPECT_EQ(f.Improvements().GetTotalImprovesPurchased(), 1);
}

/// A negative price is free rather than paying the player; without a price list nothing is for
/// sale, rather than everything for free.
TEST(GeneralImprovementsController, NegativePricesAreFreeAndMissingPricesAreNeverPaid)
{
    {
        Testing::ImprovementsFixture f;
        f.priceEquation = Testing::ImprovementsFixture::List({-50, 1e300});
        f.Start();
        f.SetCoins(100.0);
        EXPECT_DOUBLE_EQ(f.Entry(0).PurchaseCost(), 0.0);
        int count = 0;
        // The first price of -50 is treated as 0 and the second, 1e300, exceeds the budget. One
        // improvement is bought for nothing, so a return of 0 does not mean that nothing was
        // bought; the count tells.
        EXPECT_DOUBLE_EQ(f.Improvements().PurchaseAllAffordableImprovements(1e299, count), 0.0);
        EXPECT_EQ(count, 1);
        EXPECT_DOUBLE_EQ(f.Coins(), 100.0);
    }
    {
        Testing::ImprovementsFixture f;
        f.priceEquation = "null";
        Testing::CapturingLogSink log;
        f.Start();
        f.SetCoins(100.0);
        EXPECT_TRUE(std::isinf(f.Entry(0).PurchaseCost()));
        EXPECT_EQ(f.Improvements().PurchaseImprovement(f.Entry(0)), Economy::EPurchaseResult::CannotBePriced);
        int count = 0;
        // An infinite price would pass a plain comparison with an infinite budget, so an unpriced
        // improvement has to be refused for its price and not for lack of money.
        EXPECT_DOUBLE_EQ(
            f.Improvements().PurchaseAllAffordableImprovements(std::numeric_limits<double>::infinity(), count), 0.0);
        EXPECT_EQ(count, 0);
        EXPECT_DOUBLE_EQ(f.Coins(), 100.0);
        EXPECT_EQ(f.Improvements().GetTotalImprovesPurchased(), 0);
        EXPECT_TRUE(log.Contains("cannot be bought"));
    }
}

// One saved window with the window, total and log state expected after loading it with a list size
// of 4.
struct DamagedWindowCase
{
    std::string name;
    std::vector<int32_t> saved;
    std::vector<int32_t> window;
    int totalPurchased;
    // Most rows expect a damage message; an empty save is an ordinary fresh start and turns this
    // off.
    bool logged = true;
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const DamagedWindowCase& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedSavedWindow : public testing::TestWithParam<DamagedWindowCase>
{ };

/// Saved windows a correct game never writes: they load as the nearest sound window, logged,
/// without a hang or a free improvement.
TEST_P(DamagedSavedWindow, LoadsAsASoundWindow)
{
    const DamagedWindowCase& c = GetParam();
    Testing::ImprovementsFixture f;
    f.listSize = 4;
    f.WriteSave(c.saved);
    // The sink must exist before Start, because the damage is reported while the window loads.
    Testing::CapturingLogSink log;
    f.Start();
    EXPECT_EQ(f.Window(), c.window);
    EXPECT_EQ(f.Improvements().GetTotalImprovesPurchased(), c.totalPurchased);
    EXPECT_EQ(log.Contains("was damaged"), c.logged);
}

// Entries out of range and repeats are dropped, the rest sorted and the end filled up. "Unordered"
// turns 6, 1, 4 into 1, 4, 6 and adds 7, leaving 0, 2, 3 and 5 as bought, four in total. The names
// become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    GeneralImprovementsController, DamagedSavedWindow,
    testing::Values(
        DamagedWindowCase{"Empty", {}, {0, 1, 2, 3}, 0, false}, DamagedWindowCase{"Negative", {-7, 2}, {2, 3, 4, 5}, 2},
        DamagedWindowCase{"Unordered", {6, 1, 4}, {1, 4, 6, 7}, 4},
        DamagedWindowCase{"Repeated", {2, 2, 2}, {2, 3, 4, 5}, 2},
        DamagedWindowCase{"FarFuture", {3, 2000000000}, {3, 4, 5, 6}, 3},
        DamagedWindowCase{"AllOutOfRange", {-1, std::numeric_limits<int32_t>::max()}, {0, 1, 2, 3}, 0}),
    [](const testing::TestParamInfo<DamagedWindowCase>& p) { return p.param.name; });

/// A window within the index limit but beyond what the content can give: the factors it claims
/// bought would make every batch infinite, so it is rebuilt where they still fit.
TEST(GeneralImprovementsController, AWindowBeyondWhatTheContentCanGiveIsRebuilt)
{
    Testing::ImprovementsFixture f;
    f.listSize = 4;
    // The fixture's factors are at least 2 and each cycle multiplies a floor twice, so a double
    // overflows within 512 cycles, or 2048 indexes. A million is far past that.
    f.WriteSave(std::vector<int32_t>{1000000});
    Testing::CapturingLogSink log;
    f.Start();
    EXPECT_TRUE(log.Contains("factors are not finite"));
    const std::vector<int32_t> window = f.Window();
    ASSERT_EQ(window.size(), 4u);
    // A head above 0 shows that the rebuilt window still credits some purchases and does not start
    // the player over.
    EXPECT_GT(window.front(), 0);
    EXPECT_LT(window.front(), 1000);
    for (double factor : f.FloorFactors())
    {
        EXPECT_TRUE(std::isfinite(factor)) << factor;
    }
}

} // namespace
