/*
 * Takes models through their stored form and back: FromModel yields a type name and a data string,
 * Write and Read carry them through JSON, and Get builds a new model from them. Get depends on the
 * shared type registry, so the fixture registers the record types before each test. A record that
 * cannot be built gives null and a log message, and the tests check both.
 */
#include "framework/FrameworkRecords.h"
#include "framework/config/ConfigRecord.h"
#include "framework/equations/LinearEquation.h"
#include "framework/timers/CountdownTimer.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Framework::EquationConfig;
using Framework::RewardConfig;
using Framework::TimerConfig;
using Testing::CapturingLogSink;

namespace {

/// A condition record, so that a record of the wrong kind can be named.
class FakeConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "Tests.FakeConditionConfig";

    std::string_view TypeName() const override { return kTypeName; }

    // Accepts any data, so when Get fails on this record the cause is its kind and not its
    // contents.
    bool Read(const Platform::FieldReader& /*data*/) override { return true; }

    void Write(Platform::FieldWriter& /*data*/) const override { }

    std::unique_ptr<Framework::ICondition> Get() const override { return nullptr; }
};

class GenericConfig : public testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before each test while the registry is one shared instance, so the same types are
        // registered repeatedly within a run.
        Framework::RegisterFrameworkRecords();
        Framework::ConfigTypeRegistry::Instance().Register<FakeConditionConfig>();
    }

    Testing::TestEngine _engine;
};

template <typename TRecord>
std::string ToJson(const TRecord& record)
{
    Platform::FieldWriter writer;
    record.Write(writer);
    return writer.Dump();
}

// A parse failure is reported without ending the test, and the caller gets a default record in
// place of the parsed one.
template <typename TRecord>
TRecord FromJson(std::string_view json)
{
    std::string error;
    auto document = Platform::JsonDocument::Parse(json, error);
    EXPECT_TRUE(document.has_value()) << error;
    return document ? TRecord::Read(document->Root("test")) : TRecord();
}

} // namespace

// A null model leaves both optionals unset, yet they are written as empty strings. Reading those
// back also gives an invalid record, so the absence of a model survives storage.
TEST_F(GenericConfig, RecordOfAnAbsentModelIsEmpty)
{
    CapturingLogSink log;
    const auto record = EquationConfig::FromModel(nullptr);
    EXPECT_FALSE(record.type.has_value());
    EXPECT_FALSE(record.data.has_value());
    EXPECT_FALSE(record.IsValid());
    EXPECT_EQ(ToJson(record), R"({"type":"","data":""})");
    EXPECT_EQ(ToJson(TimerConfig::FromModel(nullptr)), R"({"type":"","data":""})");

    const auto readBack = FromJson<EquationConfig>(R"({"type":"","data":""})");
    EXPECT_FALSE(readBack.IsValid());
    EXPECT_EQ(readBack.Get(), nullptr);
    EXPECT_TRUE(log.Contains("the record has no type"));
}

// The data member is a string that itself contains JSON, hence the escaped quotes. The rebuilt
// equation at level 3 gives 10 + floor(3 × 1.5) = 10 + 4 = 14.
TEST_F(GenericConfig, DataTravelsAsAnEscapedStringAndReadsBack)
{
    const Framework::LinearEquation equation(10.0, 1.5F);
    const auto record = EquationConfig::FromModel(&equation);
    EXPECT_TRUE(record.IsValid());
    const std::string json = ToJson(record);
    EXPECT_EQ(
        json,
        R"({"type":"com.Orvanta.VantrelFramework.LinearEquationConfig",)"
        R"("data":"{\"baseValue\":10.0,\"levelMultiplier\":1.5}"})");
    const auto readBack = FromJson<EquationConfig>(json);
    EXPECT_EQ(readBack, record);
    auto rebuilt = readBack.Get();
    ASSERT_NE(rebuilt, nullptr);
    const std::array<double, 1> level{3.0};
    EXPECT_EQ(rebuilt->Calc(level), 14.0);
}

// Each Get builds a separate timer, so starting one leaves the other and the original stopped. The
// rebuilt timer must also produce the same record again.
TEST_F(GenericConfig, CountdownRecordRebuildsAnEqualIndependentTimer)
{
    Framework::CountdownTimer original(true, 30, true, 5);
    const auto record = TimerConfig::FromModel(&original);
    EXPECT_EQ(record.type, "com.Orvanta.VantrelFramework.CountdownTimerConfig");
    auto first = record.Get();
    auto second = record.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(TimerConfig::FromModel(first.get()), record);

    first->Start();
    EXPECT_TRUE(first->IsRunning());
    EXPECT_FALSE(second->IsRunning());
    EXPECT_FALSE(original.IsRunning());
    // The first run lasts 5 seconds, the last constructor argument, and not the duration of 30.
    // This shows that the value survived the record.
    EXPECT_NEAR(first->TimeLeft(), 5.0, 1e-9);
}

// Lookup compares names exactly, so a stored name must match its registered spelling letter for
// letter.
TEST_F(GenericConfig, TypeDifferingOnlyInCaseIsNotFound)
{
    CapturingLogSink log;
    const TimerConfig record(
        std::string("com.orvanta.vantrelframework.CountdownTimerConfig"), std::string(R"({"countdownDuration":5})"));
    EXPECT_EQ(record.Get(), nullptr);
    EXPECT_TRUE(log.Contains("unknown record 'com.orvanta.vantrelframework.CountdownTimerConfig'"));
}

// IsValid does not look at the kind. Both names used here are registered, so the mismatch comes to
// light only when Get compares the kinds.
TEST_F(GenericConfig, RecordOfAnotherKindFailsOnGet)
{
    CapturingLogSink log;
    const RewardConfig reward(std::string(FakeConditionConfig::kTypeName), std::string("{}"));
    EXPECT_TRUE(reward.IsValid());
    EXPECT_EQ(reward.Get(), nullptr);
    EXPECT_TRUE(log.Contains("is a condition record, not a reward record"));

    const EquationConfig equation(std::string(Framework::CountdownTimerConfig::kTypeName), std::string("{}"));
    EXPECT_EQ(equation.Get(), nullptr);
    EXPECT_TRUE(log.Contains("is a timer record, not a equation record"));
}

// The inputs are empty text, broken JSON, an array where an object is needed, text for a number
// and a number for a flag. Values are not converted between types.
TEST_F(GenericConfig, BadDataBuildsNothing)
{
    CapturingLogSink log;
    const std::string type(Framework::CountdownTimerConfig::kTypeName);
    for (const char* data : {"", "{not json", "[1,2]", R"({"countdownDuration":"ten"})", R"({"useRealTime":1})"})
    {
        EXPECT_EQ(TimerConfig(type, std::string(data)).Get(), nullptr) << data;
    }
    // One message is expected for each input above, so adding an input means raising this number.
    EXPECT_EQ(log.Count("ConfigTypeRegistry"), 5U);
    // Unknown members are ignored and missing ones take zero values.
    auto timer = TimerConfig(type, std::string(R"({"colour":"red"})")).Get();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(dynamic_cast<Framework::CountdownTimer&>(*timer).CountdownDuration(), 0);
}
