/*
 * Checks a lookup from an exact integer level to a float factor, with 1 as the neutral result when
 * no entry matches. The record side must keep the stored order and refuse malformed arrays.
 */
#include "EquationTestSupport.h"
#include "framework/FrameworkRecords.h"
#include "framework/equations/IntFloatDictionaryEquation.h"
#include "support/TestEngine.h"

#include <limits>

#include <gtest/gtest.h>

using Framework::IntFloatDictionaryEquation;
using Testing::CalcAt;

// The input is truncated first, so 1.9 finds level 1. Level 2 lies between two entries and still
// gives 1, as nothing carries over. NaN and 1e300 fit no int and must also end at 1.
TEST(IntFloatDictionaryEquation, GivesTheFactorOfTheExactLevelElseOne)
{
    const IntFloatDictionaryEquation equation({{1, 2.5F}, {25, 3.0F}});
    EXPECT_EQ(CalcAt(equation, 1.9), 2.5);
    EXPECT_EQ(CalcAt(equation, 2.0), 1.0);
    EXPECT_EQ(CalcAt(equation, 25.0), 3.0);
    EXPECT_EQ(CalcAt(equation, -1.0), 1.0);
    EXPECT_EQ(CalcAt(equation, std::numeric_limits<double>::quiet_NaN()), 1.0);
    EXPECT_EQ(CalcAt(equation, 1e300), 1.0);
}

TEST(IntFloatDictionaryEquation, RecordKeepsTheStoredOrder)
{
    const IntFloatDictionaryEquation equation({{50, 2.0F}, {10, 1.5F}});
    auto config = equation.GetConfig();
    auto* record = dynamic_cast<Framework::IntFloatDictionaryEquationConfig*>(config.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->keys, (std::vector<int>{50, 10}));
    EXPECT_EQ(record->values, (std::vector<float>{2.0F, 1.5F}));
}

TEST(IntFloatDictionaryEquation, RecordWithRepeatedKeysOrTooFewValuesBuildsNothing)
{
    Framework::RegisterFrameworkRecords();
    Testing::CapturingLogSink log;
    constexpr auto kType = Framework::IntFloatDictionaryEquationConfig::kTypeName;
    EXPECT_EQ(Testing::EquationRecord(kType, R"({"keys":[10,10],"values":[2,3]})").Get(), nullptr);
    EXPECT_EQ(Testing::EquationRecord(kType, R"({"keys":[10],"values":[]})").Get(), nullptr);
    // Each refused record logs one message that names its type, hence two for the two records
    // above.
    EXPECT_EQ(log.Count("IntFloatDictionaryEquationConfig"), 2U);
}
