/*
 * Checks how a gradient turns a parameter into a colour and how it is read from JSON. A table of
 * cases runs one three-key gradient through GradientEvaluate in blended and fixed mode, including
 * parameters outside 0 to 1 and not-a-number. Separate tests cover gradients with no key or one
 * key, and reading, where bad keys are dropped with a logged error and a value of the wrong type
 * is refused.
 */
#include "platform/io/FieldReader.h"
#include "platform/render/Gradient.h"
#include "support/TestEngine.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Platform::Render::Color;
using Platform::Render::EGradientMode;
using Platform::Render::Gradient;

namespace {
// The three colours differ in alpha as well as in hue, so a blend that left alpha out would show.
constexpr Color kSurface{0.2f, 0.6f, 1.0f, 1.0f};
constexpr Color kMiddle{0.1f, 0.3f, 0.5f, 1.0f};
constexpr Color kDeep{0.0f, 0.0f, 0.2f, 0.5f};

struct EvaluateCase
{
    const char* name;
    EGradientMode mode;
    float t;
    Color expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a case by its name
// instead of its raw bytes.
void PrintTo(const EvaluateCase& c, std::ostream* out)
{
    *out << c.name;
}

class GradientEvaluate : public testing::TestWithParam<EvaluateCase>
{ };

TEST_P(GradientEvaluate, ReadsTheColourAtAClampedParameter)
{
    // Keys given out of order.
    const Gradient gradient({{1.0f, kDeep}, {0.0f, kSurface}, {0.5f, kMiddle}}, GetParam().mode);
    const Color c = gradient.Evaluate(GetParam().t);
    const Color e = GetParam().expected;
    // Blended channels are float sums, so they are compared with a small tolerance rather than
    // exactly.
    EXPECT_NEAR(c.r, e.r, 1e-5);
    EXPECT_NEAR(c.g, e.g, 1e-5);
    EXPECT_NEAR(c.b, e.b, 1e-5);
    EXPECT_NEAR(c.a, e.a, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Gradients, GradientEvaluate,
    testing::ValuesIn(std::vector<EvaluateCase>{
        {"Start", EGradientMode::Blend, 0.0f, kSurface},
        {"AtAKey", EGradientMode::Blend, 0.5f, kMiddle},
        {"Between", EGradientMode::Blend, 0.75f, {0.05f, 0.15f, 0.35f, 0.75f}},
        {"End", EGradientMode::Blend, 1.0f, kDeep},
        {"BelowZeroIsClamped", EGradientMode::Blend, -3.0f, kSurface},
        {"AboveOneIsClamped", EGradientMode::Blend, 40.0f, kDeep},
        {"NotANumberReadsAsZero", EGradientMode::Blend, std::numeric_limits<float>::quiet_NaN(), kSurface},
        {"FixedHoldsTheKeyBefore", EGradientMode::Fixed, 0.75f, kMiddle},
        {"FixedReachesTheLastKey", EGradientMode::Fixed, 1.0f, kDeep},
    }),
    [](const testing::TestParamInfo<EvaluateCase>& row) { return std::string(row.param.name); });
} // namespace

TEST(Gradient, WithoutKeysIsWhiteAndASingleKeyIsItsColourEverywhere)
{
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
    const Gradient single({{0.4f, kMiddle}});
    EXPECT_EQ(single.Evaluate(0.0f), kMiddle);
    EXPECT_EQ(single.Evaluate(1.0f), kMiddle);
}

TEST(Gradient, ReadsItsKeysAndSkipsBadOnesWithALoggedError)
{
    // Has to exist before the read, since the errors are counted from what it captured.
    Testing::CapturingLogSink log;
    // Of the four keys the third has no colour and the fourth no time, so two are kept and two
    // errors are logged.
    const auto json = nlohmann::json::parse(R"({"water": {"mode": 1, "keys": [
        {"time": 0, "color": "#336699"}, {"time": 1, "color": "#000033"}, {"time": 0.5}, {"color": "#FFFFFF"}]},
        "notAGradient": [1, 2]})");
    const Platform::FieldReader fields(&json, "Water");
    Gradient gradient;
    ASSERT_TRUE(Platform::Render::ReadGradient(fields, "water", gradient));
    EXPECT_EQ(gradient.Mode(), EGradientMode::Fixed);
    ASSERT_EQ(gradient.Keys().size(), 2u);
    // At 0.9 the fixed mode still holds the key at time 0; a blend would be close to the second
    // colour.
    EXPECT_EQ(gradient.Evaluate(0.9f), Color::FromBytes(0x33, 0x66, 0x99));
    EXPECT_EQ(log.Count("a gradient key needs"), 2u);

    Gradient kept({{0.0f, kDeep}});
    EXPECT_FALSE(Platform::Render::ReadGradient(fields, "notAGradient", kept));
    // A refused read leaves the caller's gradient with the keys it had.
    EXPECT_EQ(kept.Evaluate(0.5f), kDeep);
    EXPECT_TRUE(log.Contains("notAGradient"));
    EXPECT_FALSE(Platform::Render::ReadGradient(fields, "missing", kept));
}
