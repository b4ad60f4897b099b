/*
 * Checks a step function from double thresholds to int values, both built directly and read from a
 * record. The entries are walked in stored order, which makes that order part of the result and of
 * the record.
 */
#include "EquationTestSupport.h"
#include "framework/FrameworkRecords.h"
#include "framework/equations/DoubleIntDictionaryEquation.h"
#include "support/TestEngine.h"

#include <limits>

#include <gtest/gtest.h>

using Framework::DoubleIntDictionaryEquation;
using Testing::CalcAt;

// At 99.5 the threshold 0 still applies, and 100 itself already counts as reached. Below the first
// threshold, and for NaN, the result is 0.
TEST(DoubleIntDictionaryEquation, GivesTheValueOfTheGreatestThresholdNotAbove)
{
    const DoubleIntDictionaryEquation equation({{0.0, 1}, {100.0, 2}, {1000.0, 3}});
    EXPECT_EQ(CalcAt(equation, 99.5), 1.0);
    EXPECT_EQ(CalcAt(equation, 100.0), 2.0);
    EXPECT_EQ(CalcAt(equation, 5000.0), 3.0);
    EXPECT_EQ(CalcAt(equation, -1.0), 0.0);
    EXPECT_EQ(CalcAt(equation, std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(DoubleIntDictionaryEquation, WalksEntriesInTheOrderTheyWereAdded)
{
    // Out-of-order thresholds stop the walk at the first one above x.
    const DoubleIntDictionaryEquation equation({{100.0, 2}, {0.0, 1}});
    EXPECT_EQ(CalcAt(equation, 50.0), 0.0);
    // Both thresholds are passed at 150 and the later entry wins, giving 1 and not the 2 of the
    // greater threshold.
    EXPECT_EQ(CalcAt(equation, 150.0), 1.0);
    auto config = equation.GetConfig();
    auto* record = dynamic_cast<Framework::DoubleIntDictionaryEquationConfig*>(config.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->keys, (std::vector<double>{100.0, 0.0}));
    EXPECT_EQ(record->values, (std::vector<int>{2, 1}));
}

// Keys and values are parallel arrays: each key must be unique and have a value, or the whole
// record is refused.
TEST(DoubleIntDictionaryEquation, RecordWithRepeatedKeysOrTooFewValuesBuildsNothing)
{
    Framework::RegisterFrameworkRecords();
    Testing::CapturingLogSink log;
    constexpr auto kType = Framework::DoubleIntDictionaryEquationConfig::kTypeName;
    EXPECT_EQ(Testing::EquationRecord(kType, R"({"keys":[1,1],"values":[2,3]})").Get(), nullptr);
    EXPECT_TRUE(log.Contains("listed twice"));
    EXPECT_EQ(Testing::EquationRecord(kType, R"({"keys":[1,2],"values":[2]})").Get(), nullptr);
    EXPECT_TRUE(log.Contains("2 keys but only 1 values"));
    // Extra values have no key and are ignored.
    auto equation = Testing::EquationRecord(kType, R"({"keys":[1],"values":[2,3]})").Get();
    ASSERT_NE(equation, nullptr);
    EXPECT_EQ(CalcAt(*equation, 5.0), 2.0);
}
