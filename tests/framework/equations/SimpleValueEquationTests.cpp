/*
 * Checks that an equation built from one constant returns that constant for whatever input it
 * gets, an empty one included.
 */
#include "EquationTestSupport.h"
#include "framework/equations/SimpleValueEquation.h"

#include <gtest/gtest.h>

using Framework::SimpleValueEquation;

TEST(SimpleValueEquation, GivesItsValueForAnyInput)
{
    const SimpleValueEquation equation(2.5F);
    EXPECT_EQ(Testing::CalcAt(equation, 0.0), 2.5);
    EXPECT_EQ(Testing::CalcAt(equation, -100.0), 2.5);
    EXPECT_EQ(equation.Calc({}), 2.5);
}
