/*
 * Checks the easing curves against fixed points, then against rules the whole set shares. A table
 * of rows feeds one parameterised test, which uses a duration of 1 so that a row's time is also
 * the fraction of the way. Two plain tests then cover the ends of the curves, their names, and
 * durations of zero or less.
 */
#include "platform/tween/Ease.h"

#include <ostream>

#include <gtest/gtest.h>

using Platform::Tween::EEase;
using Platform::Tween::Evaluate;

namespace {

struct EaseCase
{
    // Becomes part of the test's name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    EEase ease;
    float time;
    float expected;
    // The flash rows use it as the number of passes: with 2, time 0.75 is halfway through the
    // return pass, which gives 0.5.
    float overshoot = Platform::Tween::kDefaultOvershoot;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EaseCase.
void PrintTo(const EaseCase& c, std::ostream* out)
{
    *out << c.name << " at " << c.time;
}

class EaseAtPoint : public testing::TestWithParam<EaseCase>
{ };

TEST_P(EaseAtPoint, MatchesTheCurve)
{
    const EaseCase& c = GetParam();
    // The table rounds to five decimals, which the tolerance allows for.
    EXPECT_NEAR(Evaluate(c.ease, c.time, 1.0f, c.overshoot), c.expected, 1e-4f);
}

// Values worked out by hand from the classic equations (duration 1).
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseAtPoint,
    testing::ValuesIn(std::vector<EaseCase>{
        {"Linear", EEase::Linear, 0.25f, 0.25f},
        {"UnsetIsOutQuad", EEase::Unset, 0.5f, 0.75f},
        {"OutQuad", EEase::OutQuad, 0.5f, 0.75f},
        {"InQuad", EEase::InQuad, 0.5f, 0.25f},
        {"InOutQuadFirstHalf", EEase::InOutQuad, 0.25f, 0.125f},
        {"InOutQuadSecondHalf", EEase::InOutQuad, 0.75f, 0.875f},
        {"InCubic", EEase::InCubic, 0.5f, 0.125f},
        {"OutCubic", EEase::OutCubic, 0.5f, 0.875f},
        {"OutQuint", EEase::OutQuint, 0.5f, 0.96875f},
        {"InSine", EEase::InSine, 0.5f, 0.29289f},
        {"InOutSine", EEase::InOutSine, 0.25f, 0.14645f},
        {"InExpoAtStartIsExact", EEase::InExpo, 0.0f, 0.0f},
        {"OutExpoAtEndIsExact", EEase::OutExpo, 1.0f, 1.0f},
        {"OutExpo", EEase::OutExpo, 0.5f, 0.96875f},
        {"OutCirc", EEase::OutCirc, 0.5f, 0.86603f},
        {"OutBackOvershoots", EEase::OutBack, 0.7f, 1.08020f},
        {"InBackUndershoots", EEase::InBack, 0.3f, -0.08019f},
        {"InOutBackMiddle", EEase::InOutBack, 0.5f, 0.5f},
        {"OutBounceFirstArc", EEase::OutBounce, 0.2f, 0.3025f},
        {"OutBounceLastArc", EEase::OutBounce, 0.95f, 0.98453f},
        {"InBounce", EEase::InBounce, 0.8f, 0.6975f},
        {"OutElasticEnd", EEase::OutElastic, 1.0f, 1.0f},
        {"OutElasticRingsAboveOne", EEase::OutElastic, 0.1f, 1.25f},
        {"InElasticEnd", EEase::InElastic, 1.0f, 1.0f},
        {"OneFlashIsAStraightPass", EEase::Flash, 0.5f, 0.5f},
        {"TwoFlashesComeBack", EEase::Flash, 0.75f, 0.5f, 2.0f},
        {"TwoFlashesEndAtTheStart", EEase::Flash, 1.0f, 0.0f, 2.0f},
        {"ThreeFlashesEndAtTheEnd", EEase::InOutFlash, 1.0f, 1.0f, 3.0f},
        {"InOutFlashPeakOfFirstPass", EEase::InOutFlash, 0.25f, 0.5f, 2.0f},
        {"OutFlashEasesEachPass", EEase::OutFlash, 0.25f, 0.4375f},
    }),
    [](const testing::TestParamInfo<EaseCase>& row) { return std::string(row.param.name); });

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne)
{
    // The upper bound is a named value, so an ease placed after InOutFlash is not covered by this
    // loop.
    for (int i = 1; i <= static_cast<int>(EEase::InOutFlash); i++)
    {
        const auto ease = static_cast<EEase>(i);
        SCOPED_TRACE(std::string(Platform::Tween::EaseName(ease)));
        // A duration of 2 shows that time is taken as a share of it, where a duration of 1 could
        // not.
        EXPECT_NEAR(Evaluate(ease, 0.0f, 2.0f), 0.0f, 1e-4f);
        EXPECT_NEAR(Evaluate(ease, 2.0f, 2.0f), 1.0f, 1e-4f);
        // Time outside the tween is clamped, and the name reads back.
        EXPECT_NEAR(Evaluate(ease, 3.0f, 2.0f), 1.0f, 1e-4f);
        EXPECT_EQ(Platform::Tween::ParseEase(Platform::Tween::EaseName(ease)), ease);
    }
}

TEST(Ease, ZeroDurationIsAtTheEndAndUnknownNamesAreRefused)
{
    // The fraction 0 / 0 has no value, so a duration of zero or less counts as finished and gives
    // exactly 1.
    EXPECT_EQ(Evaluate(EEase::InQuad, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(Evaluate(EEase::InQuad, 0.0f, -1.0f), 1.0f);
    EXPECT_FALSE(Platform::Tween::ParseEase("EaseOutBack").has_value());
    EXPECT_FALSE(Platform::Tween::ParseEase("").has_value());
}

} // namespace
