/*
 * Checks the registry's two sources of names against each other: the fixed set of known names and
 * the record types registered at run time. A known name need not have a registered type, and
 * creating such a record must fail with a message. The registry instance is shared by the whole
 * process, so what counts as registered also depends on the tests that ran before.
 */
#include "framework/FrameworkRecords.h"
#include "framework/config/ConfigRecord.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "support/TestEngine.h"

#include <cctype>

#include <gtest/gtest.h>

using Framework::ConfigTypeRegistry;
using Framework::EConfigKind;

namespace {

struct FrameworkRecordCase
{
    const char* type;
    EConfigKind kind;
};

// Pairs each name with the kind that Create must report. A type missing from this table is not
// checked by the registration test.
const FrameworkRecordCase kFrameworkRecords[] = {
    {"com.Orvanta.VantrelFramework.DoubleIntDictionaryEquationConfig", EConfigKind::Equation},
    {"com.Orvanta.VantrelFramework.IntFloatDictionaryEquationConfig", EConfigKind::Equation},
    {"com.Orvanta.VantrelFramework.LinearEquationConfig", EConfigKind::Equation},
    {"com.Orvanta.VantrelFramework.ListEquationConfig", EConfigKind::Equation},
    {"com.Orvanta.VantrelFramework.MultipleEquationConfig", EConfigKind::Equation},
    {"com.Orvanta.VantrelFramework.SimpleValueEquationConfig", EConfigKind::Equation},
    {"com.Orvanta.VantrelFramework.CountdownTimerConfig", EConfigKind::Timer},
    {"com.Orvanta.VantrelFramework.DailyTimerConfig", EConfigKind::Timer},
    {"com.Orvanta.VantrelFramework.FixedDateTimeTimerConfig", EConfigKind::Timer},
};

} // namespace

// The totals are fixed, so adding or removing a known name means updating them along with the set.
TEST(ConfigTypeRegistry, KnowsEveryStoredRecordName)
{
    const auto& names = ConfigTypeRegistry::KnownNames();
    EXPECT_EQ(names.size(), 65U);
    size_t conditions = 0;
    size_t game = 0;
    for (const auto& name : names)
    {
        EXPECT_TRUE(name.starts_with("com.Orvanta.VantrelFramework.") || name.starts_with("com.Orvanta.Tidemoor."))
            << name;
        EXPECT_TRUE(name.ends_with("Config")) << name;
        // The plural suffix needs its own test, because a name ending in "ConditionsConfig" does
        // not end in "ConditionConfig". The conditional applies to the whole || expression, so a
        // name adds at most 1.
        conditions += name.ends_with("ConditionConfig") || name.ends_with("ConditionsConfig") ? 1 : 0;
        game += name.starts_with("com.Orvanta.Tidemoor.") ? 1 : 0;
    }
    EXPECT_EQ(conditions, 24U);
    EXPECT_EQ(game, 12U);
}

TEST(ConfigTypeRegistry, FrameworkRecordsAreRegisteredUnderTheirKnownNames)
{
    Framework::RegisterFrameworkRecords();
    const auto& registry = ConfigTypeRegistry::Instance();
    for (const auto& record : kFrameworkRecords)
    {
        SCOPED_TRACE(record.type);
        EXPECT_TRUE(ConfigTypeRegistry::KnownNames().contains(std::string_view(record.type)));
        // Starts as a kind that no table row has, so the comparison below passes only if Create
        // really wrote the result.
        EConfigKind kind = EConfigKind::Condition;
        auto created = registry.Create(record.type, kind);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(kind, record.kind);
        EXPECT_EQ(created->TypeName(), record.type);

        std::string shouted(record.type);
        for (char& c : shouted)
        {
            // The cast to unsigned char is required because toupper is undefined for negative
            // values other than EOF.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // The upper-case spelling must not be found, so lookup is case-sensitive.
        EXPECT_FALSE(registry.IsRegistered(shouted));
    }
}

// Walks the known names that have no registered type and asks for each through three kinds of
// record. All must give null, whatever kind the name would have.
TEST(ConfigTypeRegistry, KnownNameWithoutARecordTypeYetIsAnUnknownRecord)
{
    Framework::RegisterFrameworkRecords();
    Testing::CapturingLogSink log;
    size_t unbuilt = 0;
    for (const auto& name : ConfigTypeRegistry::KnownNames())
    {
        if (ConfigTypeRegistry::Instance().IsRegistered(name))
        {
            continue;
        }
        unbuilt++;
        // Whatever kind the name belongs to, asking for it through any record builds nothing.
        EXPECT_EQ(Framework::RewardConfig(name, std::string("{}")).Get(), nullptr);
        EXPECT_EQ(Framework::ConditionConfig(name, std::string("{}")).Get(), nullptr);
        EXPECT_EQ(Framework::TimerConfig(name, std::string("{}")).GetConfig(), nullptr);
        EXPECT_TRUE(log.Contains("unknown record '" + name + "'")) << name;
    }
    // With no such name left the loop has checked nothing, so the test reports itself skipped and
    // not passed.
    if (unbuilt == 0)
    {
        GTEST_SKIP() << "every known record type is built";
    }
}
