/*
 * Checks a list indexed by the truncated level, with out-of-range levels held at the nearest end.
 */
#include "EquationTestSupport.h"
#include "framework/equations/ListEquation.h"

#include <limits>

#include <gtest/gtest.h>

using Framework::ListEquation;
using Testing::CalcAt;

TEST(ListEquation, LevelsPastTheEndKeepTheLastValue)
{
    const ListEquation equation({5.0, 6.0, 7.0});
    EXPECT_EQ(CalcAt(equation, 0.0), 5.0);
    EXPECT_EQ(CalcAt(equation, 1.0), 6.0);
    // Truncates to index 2, the last value.
    EXPECT_EQ(CalcAt(equation, 2.9), 7.0);
    EXPECT_EQ(CalcAt(equation, 10.0), 7.0);
    EXPECT_EQ(CalcAt(equation, 1e300), 7.0);
}

// Negative and NaN levels use index 0. An empty list gives 0, even when no variables are passed.
TEST(ListEquation, BadIndexOrEmptyListGivesAValueInsteadOfReadingOutside)
{
    const ListEquation equation({5.0, 6.0});
    EXPECT_EQ(CalcAt(equation, -3.0), 5.0);
    EXPECT_EQ(CalcAt(equation, std::numeric_limits<double>::quiet_NaN()), 5.0);
    EXPECT_EQ(CalcAt(ListEquation(), 2.0), 0.0);
    EXPECT_EQ(ListEquation().Calc({}), 0.0);
}
