/*
 * Checks an equation that picks another equation by level and passes the variables on to it. The
 * level map owns its children, so the helpers build them on the heap and move the map in. Records
 * nest in the same way, a level's value being a full equation record, so one bad child or too much
 * nesting makes the whole build fail. The tests cover selection, forwarding, the round trip
 * through a record and refusal.
 */
#include "EquationTestSupport.h"
#include "framework/FrameworkRecords.h"
#include "framework/config/ConfigRecords.h"
#include "framework/equations/LinearEquation.h"
#include "framework/equations/MultipleEquation.h"
#include "framework/equations/SimpleValueEquation.h"
#include "support/TestEngine.h"

#include <vector>

#include <gtest/gtest.h>

using Framework::MultipleEquation;
using Framework::SimpleValueEquation;
using Testing::CalcAt;

namespace {

/// Remembers the variables it was asked with.
class RecordingEquation final : public Framework::IEquation
{
public:
    // Keeps a reference to the caller's vector, which must outlive the equation. Each Calc
    // overwrites the previous contents.
    explicit RecordingEquation(std::vector<double>& seen)
        : _seen(seen)
    { }

    double Calc(std::span<const double> vars) const override
    {
        _seen.assign(vars.begin(), vars.end());
        return 42.0;
    }

    std::unique_ptr<Framework::IEquationConfig> GetConfig() const override { return nullptr; }

private:
    std::vector<double>& _seen;
};

// Level 5 is inserted before level 1, so the ascending order seen in the record comes from the map
// and not from insertion.
MultipleEquation TenFromOneTwentyFromFive()
{
    MultipleEquation::LevelMap levels;
    levels.emplace(5, std::make_unique<SimpleValueEquation>(20.0F));
    levels.emplace(1, std::make_unique<SimpleValueEquation>(10.0F));
    return MultipleEquation(std::move(levels));
}

// Wraps a constant equation of value 1 in the given number of single-level records. The data is
// nested as plain objects, because escaping it as a string at each layer would make the text grow
// exponentially.
std::string Nested(int depth)
{
    std::string record = R"({"type":"com.Orvanta.VantrelFramework.SimpleValueEquationConfig","data":{"value":1}})";
    for (int i = 0; i < depth; i++)
    {
        record = R"({"type":"com.Orvanta.VantrelFramework.MultipleEquationConfig","data":{"keys":[0],"values":[)"
            + record + "]}}";
    }
    return record;
}

} // namespace

// Level 0 lies below the first key and gives 0. Key 1 covers everything up to but excluding 5, and
// key 5 has no upper end.
TEST(MultipleEquation, EachLevelKeyRulesUpToTheNext)
{
    const MultipleEquation equation = TenFromOneTwentyFromFive();
    EXPECT_EQ(CalcAt(equation, 0.0), 0.0);
    EXPECT_EQ(CalcAt(equation, 1.0), 10.0);
    EXPECT_EQ(CalcAt(equation, 4.0), 10.0);
    EXPECT_EQ(CalcAt(equation, 4.9), 10.0);
    EXPECT_EQ(CalcAt(equation, 5.0), 20.0);
    EXPECT_EQ(CalcAt(equation, 100.0), 20.0);
}

// The child must receive all three variables in order, not just the one used to select it.
TEST(MultipleEquation, HandsTheWholeVariableArrayToTheSelectedEquation)
{
    std::vector<double> seen;
    MultipleEquation::LevelMap levels;
    levels.emplace(0, std::make_unique<RecordingEquation>(seen));
    const MultipleEquation equation(std::move(levels));
    const std::array<double, 3> vars{3.0, 8.0, 9.0};
    EXPECT_EQ(equation.Calc(vars), 42.0);
    EXPECT_EQ(seen, (std::vector<double>{3.0, 8.0, 9.0}));
}

TEST(MultipleEquation, RecordRebuildsEveryLevelInAscendingOrder)
{
    Framework::RegisterFrameworkRecords();
    const MultipleEquation equation = TenFromOneTwentyFromFive();
    auto record = Framework::EquationConfig::FromModel(&equation);
    EXPECT_EQ(record.type, "com.Orvanta.VantrelFramework.MultipleEquationConfig");
    EXPECT_EQ(
        record.data,
        R"({"keys":[1,5],"values":[{"type":"com.Orvanta.VantrelFramework.SimpleValueEquationConfig",)"
        R"("data":"{\"value\":10.0}"},{"type":"com.Orvanta.VantrelFramework.SimpleValueEquationConfig",)"
        R"("data":"{\"value\":20.0}"}]})");
    auto rebuilt = record.Get();
    ASSERT_NE(rebuilt, nullptr);
    // The probes lie below the first key, on each key, between the keys and beyond the last one.
    for (double x : {0.0, 1.0, 4.0, 5.0, 100.0})
    {
        EXPECT_EQ(CalcAt(*rebuilt, x), CalcAt(equation, x)) << "x = " << x;
    }
}

// Covers a child with an empty type, a repeated level, values that are not an array and fewer
// values than keys. No partial equation is returned, even when some levels would build.
TEST(MultipleEquation, RecordWithAnEmptyOrBadLevelBuildsNothing)
{
    Framework::RegisterFrameworkRecords();
    Testing::CapturingLogSink log;
    constexpr auto kType = Framework::MultipleEquationConfig::kTypeName;
    EXPECT_EQ(Testing::EquationRecord(kType, R"({"keys":[1],"values":[{"type":"","data":""}]})").Get(), nullptr);
    EXPECT_TRUE(log.Contains("the equation of level 1 does not build"));
    EXPECT_EQ(
        Testing::EquationRecord(
            kType,
            R"({"keys":[1,1],"values":[)"
            R"({"type":"com.Orvanta.VantrelFramework.SimpleValueEquationConfig","data":"{}"},)"
            R"({"type":"com.Orvanta.VantrelFramework.SimpleValueEquationConfig","data":"{}"}]})")
            .Get(),
        nullptr);
    EXPECT_TRUE(log.Contains("the level 1 is listed twice"));
    EXPECT_EQ(Testing::EquationRecord(kType, R"({"keys":[1],"values":7})").Get(), nullptr);
    EXPECT_EQ(Testing::EquationRecord(kType, R"({"keys":[1,2],"values":[]})").Get(), nullptr);
}

// Three layers build and evaluate to the innermost value 1, which shows that ordinary nesting is
// accepted.
TEST(MultipleEquation, HostileNestingIsRefusedWithoutExhaustingTheStack)
{
    Framework::RegisterFrameworkRecords();
    Testing::CapturingLogSink log;
    std::string error;
    auto shallow = Platform::JsonDocument::Parse(Nested(3), error);
    ASSERT_TRUE(shallow.has_value()) << error;
    auto equation = Framework::ConfigRecords::ReadEquation(shallow->Root("shallow"));
    ASSERT_NE(equation, nullptr);
    EXPECT_EQ(CalcAt(*equation, 0.0), 1.0);

    auto deep = Platform::JsonDocument::Parse(Nested(2000), error);
    // The parser must accept the 2000 layers, so that the null below is known to come from the
    // depth limit in ReadEquation and not from a parse error.
    ASSERT_TRUE(deep.has_value()) << error;
    EXPECT_EQ(Framework::ConfigRecords::ReadEquation(deep->Root("deep")), nullptr);
    EXPECT_TRUE(log.Contains("nested deeper than"));
}
