/*
 * Checks a base value plus a floored product of level and multiplier, using a table of cases run
 * through one parameterised test.
 */
#include "EquationTestSupport.h"
#include "framework/equations/LinearEquation.h"

#include <limits>

#include <gtest/gtest.h>

using Framework::LinearEquation;
using Testing::CalcAt;

namespace {

struct LinearCase
{
    const char* name;
    double baseValue;
    float levelMultiplier;
    double x;
    double expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes.
void PrintTo(const LinearCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinearEquationCalc : public testing::TestWithParam<LinearCase>
{ };

} // namespace

// The level is truncated before multiplying: 3.99 becomes 3, 3 × 1.5 = 4.5 floors to 4, and the
// base 10 makes 14. Negative and NaN levels count as 0 and leave the base alone.
TEST_P(LinearEquationCalc, AddsWholeStepsPerLevel)
{
    const LinearCase& c = GetParam();
    EXPECT_EQ(CalcAt(LinearEquation(c.baseValue, c.levelMultiplier), c.x), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    LinearEquation, LinearEquationCalc,
    testing::Values(
        LinearCase{"HalfStepsRoundDownAtThree", 0.0, 0.5F, 3.0, 1.0},
        LinearCase{"HalfStepsAtFour", 0.0, 0.5F, 4.0, 2.0}, LinearCase{"BasePlusFlooredProduct", 10.0, 1.5F, 3.0, 14.0},
        LinearCase{"FractionalLevelIsTruncated", 10.0, 1.5F, 3.99, 14.0},
        // 0.1f × 30 is 3.0000001 in single precision, which floors to 3.
        LinearCase{"SinglePrecisionProduct", 0.0, 0.1F, 30.0, 3.0},
        LinearCase{"NegativeLevelReadsAsZero", 7.0, 2.0F, -5.0, 7.0},
        LinearCase{"NotANumberReadsAsZero", 7.0, 2.0F, std::numeric_limits<double>::quiet_NaN(), 7.0}),
    [](const testing::TestParamInfo<LinearCase>& p) { return std::string(p.param.name); });
