/*
 * Checks the easing equations as plain functions of time, start, change and duration, with no
 * engine involved. Known points are compared first, then both ends of each curve, then the curves
 * that leave the range between start and end.
 */
#include "toolkit/easing/EasingCurves.h"

#include <gtest/gtest.h>

using Toolkit::EasingCurves;
using Curve = EasingCurves::Curve;

namespace {

struct CurveCase
{
    Curve curve;
    double time;
    double start;
    double change;
    double duration;
    double expected;
};

} // namespace

TEST(EasingCurves, EvaluatesTheNamedCurves)
{
    // At a quarter of the time the out-in curve has covered 0.75 of its first half, 5 * 0.75 =
    // 3.75, and at three quarters it gives 5 + 5 * 0.25 = 6.25. The cubic row is 8 * 0.5 * 0.5 *
    // 0.5 = 1. The last two rows use numbers that name no curve and give 0, not the start value 1.
    const CurveCase cases[] = {
        {Curve::QuadEaseOut, 0.5, 0, 10, 1, 7.5},
        {Curve::Linear, 0.25, 2, 4, 1, 3},
        {Curve::QuadEaseOutIn, 0.25, 0, 10, 1, 3.75},
        {Curve::QuadEaseOutIn, 0.75, 0, 10, 1, 6.25},
        {Curve::QuadEaseIn, 0.5, 0, 10, 1, 2.5},
        {Curve::QuadEaseInOut, 0.25, 0, 10, 1, 1.25},
        {Curve::CubicEaseIn, 1, 0, 8, 2, 1},
        {Curve::SineEaseOut, 0.5, 0, 1, 1, 0.70710678118654757},
        {Curve::CircEaseIn, 1, 0, 10, 1, 10},
        {Curve::BounceEaseOut, 1, 0, 10, 1, 10},
        {Curve::BounceEaseOut, 0.5, 0, 1, 1, 0.765625},
        {Curve::BounceEaseIn, 0, 3, 10, 1, 3},
        {Curve::ExpoEaseIn, 0, 3, 10, 2, 3},
        {Curve::ExpoEaseInOut, 1, 0, 10, 2, 5},
        {Curve::BackEaseIn, 1, 0, 1, 1, 1},
        {Curve::QuintEaseOut, 0, 5, 10, 1, 5},
        {Curve::QuartEaseInOut, 2, 0, 10, 2, 10},
        {static_cast<Curve>(41), 0.5, 1, 10, 1, 0},
        {static_cast<Curve>(-1), 0.5, 1, 10, 1, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(EasingCurves::Evaluate(c.curve, c.time, c.start, c.change, c.duration), c.expected, 1e-12)
            << "curve " << static_cast<int>(c.curve) << " at " << c.time;
    }
}

TEST(EasingCurves, EveryCurveStartsAtStartAndEndsExactlyAtStartPlusChange)
{
    // The curves are numbered 0 to 40, so a curve added after them needs a higher bound here to be
    // covered.
    for (int i = 0; i <= 40; i++)
    {
        const auto curve = static_cast<Curve>(i);
        // Time equals duration, so the result is 3 + 7 = 10.
        EXPECT_NEAR(EasingCurves::Evaluate(curve, 2.0, 3.0, 7.0, 2.0), 10.0, 1e-12) << "curve " << i;
        // Only the elastic ease-in starts a hair away from its start, by design of the equation.
        const double tolerance = curve == Curve::ElasticEaseIn || curve == Curve::ElasticEaseInOut ? 0.01 : 1e-12;
        EXPECT_NEAR(EasingCurves::Evaluate(curve, 0.0, 3.0, 7.0, 2.0), 3.0, tolerance) << "curve " << i;
    }
    // Exact ends where floating-point powers would otherwise leave a remainder.
    EXPECT_EQ(EasingCurves::Evaluate(EasingCurves::Curve::ExpoEaseOut, 0.7, 1.0, 2.0, 0.7), 3.0);
    EXPECT_EQ(EasingCurves::Evaluate(EasingCurves::Curve::ElasticEaseOut, 0.7, 1.0, 2.0, 0.7), 3.0);
    EXPECT_EQ(EasingCurves::Evaluate(EasingCurves::Curve::ElasticEaseIn, 0.7, 1.0, 2.0, 0.7), 3.0);
}

TEST(EasingCurves, BackAndElasticOvershoot)
{
    // Callers have to allow for values outside the range: this ease-in dips below its start, and
    // the two ease-outs pass their end before settling on it.
    EXPECT_LT(EasingCurves::Evaluate(EasingCurves::Curve::BackEaseIn, 0.3, 0.0, 1.0, 1.0), 0.0);
    EXPECT_GT(EasingCurves::Evaluate(EasingCurves::Curve::BackEaseOut, 0.7, 0.0, 1.0, 1.0), 1.0);
    EXPECT_GT(EasingCurves::Evaluate(EasingCurves::Curve::ElasticEaseOut, 0.1, 0.0, 1.0, 1.0), 1.0);
}
