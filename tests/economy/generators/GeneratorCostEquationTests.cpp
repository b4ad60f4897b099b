/*
 * Checks the price curve of a floor, its inverse that counts the levels an amount buys, and the
 * records both are saved as. A price is startingCost × factor^level, and a run of levels costs the
 * sum of such terms. Parameterised tables cover ordinary points with cost 10 and factor 1.5, while
 * single tests cover the flat curve, overflow, float widening and refused records. The inverse has
 * to agree with the prices exactly at the boundaries, since a purchase depends on both.
 */
#include "economy/generators/GeneratorCostEquation.h"
#include "economy/generators/GeneratorMaxUpgradeEquation.h"
#include "framework/config/ConfigRecord.h"
#include "support/TestEngine.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Economy::Generators::GeneratorCostEquation;
using Economy::Generators::GeneratorMaxUpgradeEquation;

namespace {

struct CurveCase
{
    // Also becomes part of the test's name, so it must be unique within its table and use only
    // letters, digits or underscores.
    std::string name;
    // The current level comes first, then an optional second value: the number of levels for a
    // price, or the money for a count.
    std::vector<double> vars;
    double expected;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside CurveCase;
// failures then show the name instead of raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os)
{
    *os << c.name;
}

class GeneratorCostEquationExample : public testing::TestWithParam<CurveCase>
{ };

// Starting cost 10 and factor 1.5.
TEST_P(GeneratorCostEquationExample, PricesLevelsOnTheGeometricCurve)
{
    const GeneratorCostEquation cost(10.0, 1.5f);
    EXPECT_DOUBLE_EQ(cost.Calc(GetParam().vars), GetParam().expected);
}

// Level 2 costs 10 × 1.5² = 22.5, and three levels from there cost 22.5 + 33.75 + 50.625 =
// 106.875.
INSTANTIATE_TEST_SUITE_P(
    GeneratorCostEquation, GeneratorCostEquationExample,
    testing::Values(
        CurveCase{"FirstLevel", {0}, 10.0}, CurveCase{"LevelTwo", {2}, 22.5},
        CurveCase{"ThreeLevelsFromTwo", {2, 3}, 106.875}, CurveCase{"NoLevels", {2, 0}, 0.0},
        CurveCase{"OneLevelIsTheSingleLevelPrice", {2, 1}, 22.5}, CurveCase{"FractionalLevelIsTruncated", {2.9}, 22.5},
        CurveCase{"NegativeLevelIsLevelZero", {-3}, 10.0}),
    [](const testing::TestParamInfo<CurveCase>& p) { return p.param.name; });

class GeneratorMaxUpgradeEquationExample : public testing::TestWithParam<CurveCase>
{ };

TEST_P(GeneratorMaxUpgradeEquationExample, CountsTheLevelsAnAmountBuysAtLevelTwo)
{
    const GeneratorMaxUpgradeEquation levels(10.0, 1.5f);
    EXPECT_EQ(levels.Calc(GetParam().vars), GetParam().expected);
}

// Money equal to a price must buy the level, so rounding may not lose one at 22.5 or 56.25. With
// 1000 the seventh level brings the sum to about 723.9, and an eighth would need about 1108.3.
INSTANTIATE_TEST_SUITE_P(
    GeneratorMaxUpgradeEquation, GeneratorMaxUpgradeEquationExample,
    testing::Values(
        CurveCase{"JustShort", {2, 22.4}, 0}, CurveCase{"ExactlyOneLevel", {2, 22.5}, 1},
        CurveCase{"ExactlyTwoLevels", {2, 56.25}, 2}, CurveCase{"ThreeLevels", {2, 110}, 3},
        CurveCase{"SevenLevels", {2, 1000}, 7}),
    [](const testing::TestParamInfo<CurveCase>& p) { return p.param.name; });

// The factor is a float raised in double precision, so 1.07f contributes its widened value and not
// 1.07. Exact equality catches a change of either type, which would shift the prices.
TEST(GeneratorCostEquation, WidensTheSinglePrecisionFactor)
{
    const GeneratorCostEquation cost(1.0, 1.07f);
    const double vars[1] = {1};
    EXPECT_EQ(cost.Calc(vars), 1.0700000524520874);
}

// With factor 1 the closed form of the geometric sum would divide by zero, so this curve needs its
// own path: 4 × 10 = 40, and 45 / 10 rounds down to 4.
TEST(GeneratorCostEquation, AFlatCurvePricesEveryLevelAlikeAndCountsByDivision)
{
    const GeneratorCostEquation cost(10.0, 1.0f);
    const GeneratorMaxUpgradeEquation levels(10.0, 1.0f);
    const double buyFour[2] = {7, 4};
    const double money[2] = {7, 45};
    EXPECT_EQ(cost.Calc(buyFour), 40.0);
    EXPECT_EQ(levels.Calc(money), 4.0);
}

TEST(GeneratorCostEquation, ALevelPastWhatDoublesHoldIsUnaffordableNotANumber)
{
    const GeneratorCostEquation cost(10.0, 1.5f);
    const double single[1] = {4000000000.0};
    const double several[2] = {4000000000.0, 10};
    // Level and count together exceed 32 bits, so the sum must not wrap. Comparing with infinity
    // also rules out NaN, which equals nothing.
    const double huge[2] = {4294967290.0, 4294967295.0};
    EXPECT_EQ(cost.Calc(single), std::numeric_limits<double>::infinity());
    EXPECT_EQ(cost.Calc(several), std::numeric_limits<double>::infinity());
    EXPECT_EQ(cost.Calc(huge), std::numeric_limits<double>::infinity());
}

TEST(GeneratorCostEquation, RecordRebuildsAnEqualIndependentCurve)
{
    Testing::TestEngine t;
    const GeneratorCostEquation cost(12.5, 1.15f);
    auto record = Framework::EquationConfig::FromModel(&cost);
    EXPECT_EQ(*record.type, "com.Orvanta.VantrelFramework.GeneratorCostEquationConfig");
    EXPECT_EQ(*record.data, R"({"startingCost":12.5,"factorMultCost":1.149999976158142})");

    // Registered before Get, which has to turn the type name in the record back into a class.
    Framework::ConfigTypeRegistry::Instance().Register<Economy::Generators::GeneratorCostEquationConfig>();
    Framework::ConfigTypeRegistry::Instance().Register<Economy::Generators::GeneratorMaxUpgradeEquationConfig>();
    auto rebuilt = record.Get();
    ASSERT_NE(rebuilt, nullptr);
    const double vars[2] = {3, 4};
    // Exact equality shows that the text keeps enough digits to restore the same float factor.
    EXPECT_EQ(rebuilt->Calc(vars), cost.Calc(vars));
    EXPECT_NE(rebuilt.get(), static_cast<const Framework::IEquation*>(&cost));

    const GeneratorMaxUpgradeEquation levels(12.5, 1.15f);
    auto levelsRecord = Framework::EquationConfig::FromModel(&levels);
    EXPECT_EQ(*levelsRecord.type, "com.Orvanta.VantrelFramework.GeneratorMaxUpgradeEquationConfig");
    auto rebuiltLevels = levelsRecord.Get();
    ASSERT_NE(rebuiltLevels, nullptr);
    const double money[2] = {3, 1000};
    EXPECT_EQ(rebuiltLevels->Calc(money), levels.Calc(money));
}

TEST(GeneratorCostEquation, RecordWithUnusableNumbersIsRefused)
{
    Testing::TestEngine t;
    Testing::CapturingLogSink log;
    Framework::ConfigTypeRegistry::Instance().Register<Economy::Generators::GeneratorCostEquationConfig>();
    // Covers a zero factor, a negative cost, a negative factor and a cost too large for a double.
    for (const char* data :
         {R"({"startingCost": 10, "factorMultCost": 0})",
          R"({"startingCost": -1, "factorMultCost": 1.1})",
          R"({"startingCost": 10, "factorMultCost": -2})",
          R"({"startingCost": 1e400, "factorMultCost": 1.1})"})
    {
        SCOPED_TRACE(data);
        Framework::EquationConfig record("com.Orvanta.VantrelFramework.GeneratorCostEquationConfig", data);
        EXPECT_EQ(record.Get(), nullptr);
    }
    EXPECT_TRUE(log.Contains("not a valid record"));
}

} // namespace
