#include "toolkit/easing/EasingCurves.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Toolkit {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;

using Function = double (*)(double, double, double, double);

/// The first half runs the out form over half the change, the second the in form over the rest.
double OutIn(Function out, Function in, double t, double b, double c, double d)
{
    if (t < d / 2.0)
    {
        return out(t * 2.0, b, c / 2.0, d);
    }
    return in(t * 2.0 - d, b + c / 2.0, c / 2.0, d);
}

} // namespace

double EasingCurves::Linear(double t, double b, double c, double d)
{
    return c * t / d + b;
}

double EasingCurves::ExpoEaseOut(double t, double b, double c, double d)
{
    return t == d ? b + c : c * (-std::pow(2.0, -10.0 * t / d) + 1.0) + b;
}

double EasingCurves::ExpoEaseIn(double t, double b, double c, double d)
{
    return t == 0.0 ? b : c * std::pow(2.0, 10.0 * (t / d - 1.0)) + b;
}

double EasingCurves::ExpoEaseInOut(double t, double b, double c, double d)
{
    if (t == 0.0)
    {
        return b;
    }
    if (t == d)
    {
        return b + c;
    }
    t /= d / 2.0;
    if (t < 1.0)
    {
        return c / 2.0 * std::pow(2.0, 10.0 * (t - 1.0)) + b;
    }
    return c / 2.0 * (-std::pow(2.0, -10.0 * (t - 1.0)) + 2.0) + b;
}

double EasingCurves::ExpoEaseOutIn(double t, double b, double c, double d)
{
    return OutIn(ExpoEaseOut, ExpoEaseIn, t, b, c, d);
}

double EasingCurves::CircEaseOut(double t, double b, double c, double d)
{
    t = t / d - 1.0;
    return c * std::sqrt(1.0 - t * t) + b;
}

double EasingCurves::CircEaseIn(double t, double b, double c, double d)
{
    t /= d;
    return -c * (std::sqrt(1.0 - t * t) - 1.0) + b;
}

double EasingCurves::CircEaseInOut(double t, double b, double c, double d)
{
    t /= d / 2.0;
    if (t < 1.0)
    {
        return -c / 2.0 * (std::sqrt(1.0 - t * t) - 1.0) + b;
    }
    t -= 2.0;
    return c / 2.0 * (std::sqrt(1.0 - t * t) + 1.0) + b;
}

double EasingCurves::CircEaseOutIn(double t, double b, double c, double d)
{
    return OutIn(CircEaseOut, CircEaseIn, t, b, c, d);
}

double EasingCurves::QuadEaseOut(double t, double b, double c, double d)
{
    t /= d;
    return -c * t * (t - 2.0) + b;
}

double EasingCurves::QuadEaseIn(double t, double b, double c, double d)
{
    t /= d;
    return c * t * t + b;
}

double EasingCurves::QuadEaseInOut(double t, double b, double c, double d)
{
    t /= d / 2.0;
    if (t < 1.0)
    {
        return c / 2.0 * t * t + b;
    }
    t -= 1.0;
    return -c / 2.0 * (t * (t - 2.0) - 1.0) + b;
}

double EasingCurves::QuadEaseOutIn(double t, double b, double c, double d)
{
    return OutIn(QuadEaseOut, QuadEaseIn, t, b, c, d);
}

double EasingCurves::SineEaseOut(double t, double b, double c, double d)
{
    return c * std::sin(t / d * (kPi / 2.0)) + b;
}

double EasingCurves::SineEaseIn(double t, double b, double c, double d)
{
    return -c * std::cos(t / d * (kPi / 2.0)) + c + b;
}

double EasingCurves::SineEaseInOut(double t, double b, double c, double d)
{
    return -c / 2.0 * (std::cos(kPi * t / d) - 1.0) + b;
}

double EasingCurves::SineEaseOutIn(double t, double b, double c, double d)
{
    return OutIn(SineEaseOut, SineEaseIn, t, b, c, d);
}

double EasingCurves::CubicEaseOut(double t, double b, double c, double d)
{
    t = t / d - 1.0;
    return c * (t * t * t + 1.0) + b;
}

double EasingCurves::CubicEaseIn(double t, double b, double c, double d)
{
    t /= d;
    return c * t * t * t + b;
}

double EasingCurves::CubicEaseInOut(double t, double b, double c, double d)
{
    t /= d / 2.0;
    if (t < 1.0)
    {
        return c / 2.0 * t * t * t + b;
    }
    t -= 2.0;
    return c / 2.0 * (t * t * t + 2.0) + b;
}

double EasingCurves::CubicEaseOutIn(double t, double b, double c, double d)
{
    return OutIn(CubicEaseOut, CubicEaseIn, t, b, c, d);
}

double EasingCurves::QuartEaseOut(double t, double b, double c, double d)
{
    t = t / d - 1.0;
    return -c * (t * t * t * t - 1.0) + b;
}

double EasingCurves::QuartEaseIn(double t, double b, double c, double d)
{
    t /= d;
    return c * t * t * t * t + b;
}

double EasingCurves::QuartEaseInOut(double t, double b, double c, double d)
{
    t /= d / 2.0;
    if (t < 1.0)
    {
        return c / 2.0 * t * t * t * t + b;
    }
    t -= 2.0;
    return -c / 2.0 * (t * t * t * t - 2.0) + b;
}

double EasingCurves::QuartEaseOutIn(double t, double b, double c, double d)
{
    return OutIn(QuartEaseOut, QuartEaseIn, t, b, c, d);
}

double EasingCurves::QuintEaseOut(double t, double b, double c, double d)
{
    t = t / d - 1.0;
    return c * (t * t * t * t * t + 1.0) + b;
}

double EasingCurves::QuintEaseIn(double t, double b, double c, double d)
{
    t /= d;
    return c * t * t * t * t * t + b;
}

double EasingCurves::QuintEaseInOut(double t, double b, double c, double d)
{
    t /= d / 2.0;
    if (t < 1.0)
    {
        return c / 2.0 * t * t * t * t * t + b;
    }
    t -= 2.0;
    return c / 2.0 * (t * t * t * t * t + 2.0) + b;
}

double EasingCurves::QuintEaseOutIn(double t, double b, double c, double d)
{
    return OutIn(QuintEaseOut, QuintEaseIn, t, b, c, d);
}

double EasingCurves::ElasticEaseOut(double t, double b, double c, double d)
{
    t /= d;
    if (t == 1.0)
    {
        return b + c;
    }
    const double p = d * 0.3;
    const double s = p / 4.0;
    return c * std::pow(2.0, -10.0 * t) * std::sin((t * d - s) * (2.0 * kPi) / p) + c + b;
}

double EasingCurves::ElasticEaseIn(double t, double b, double c, double d)
{
    t /= d;
    if (t == 1.0)
    {
        return b + c;
    }
    const double p = d * 0.3;
    const double s = p / 4.0;
    t -= 1.0;
    return -(c * std::pow(2.0, 10.0 * t) * std::sin((t * d - s) * (2.0 * kPi) / p)) + b;
}

double EasingCurves::ElasticEaseInOut(double t, double b, double c, double d)
{
    t /= d / 2.0;
    if (t == 2.0)
    {
        return b + c;
    }
    const double p = d * (0.3 * 1.5);
    const double s = p / 4.0;
    t -= 1.0;
    const double wave = std::sin((t * d - s) * (2.0 * kPi) / p);
    if (t < 0.0)
    {
        return -0.5 * (c * std::pow(2.0, 10.0 * t) * wave) + b;
    }
    return c * std::pow(2.0, -10.0 * t) * wave * 0.5 + c + b;
}

double EasingCurves::ElasticEaseOutIn(double t, double b, double c, double d)
{
    return OutIn(ElasticEaseOut, ElasticEaseIn, t, b, c, d);
}

double EasingCurves::BounceEaseOut(double t, double b, double c, double d)
{
    t /= d;
    if (t < 1.0 / 2.75)
    {
        return c * (7.5625 * t * t) + b;
    }
    if (t < 2.0 / 2.75)
    {
        t -= 1.5 / 2.75;
        return c * (7.5625 * t * t + 0.75) + b;
    }
    if (t < 2.5 / 2.75)
    {
        t -= 2.25 / 2.75;
        return c * (7.5625 * t * t + 0.9375) + b;
    }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + 0.984375) + b;
}

double EasingCurves::BounceEaseIn(double t, double b, double c, double d)
{
    return c - BounceEaseOut(d - t, 0.0, c, d) + b;
}

double EasingCurves::BounceEaseInOut(double t, double b, double c, double d)
{
    if (t < d / 2.0)
    {
        return BounceEaseIn(t * 2.0, 0.0, c, d) * 0.5 + b;
    }
    return BounceEaseOut(t * 2.0 - d, 0.0, c, d) * 0.5 + c * 0.5 + b;
}

double EasingCurves::BounceEaseOutIn(double t, double b, double c, double d)
{
    return OutIn(BounceEaseOut, BounceEaseIn, t, b, c, d);
}

double EasingCurves::BackEaseOut(double t, double b, double c, double d)
{
    t = t / d - 1.0;
    return c * (t * t * ((kBack + 1.0) * t + kBack) + 1.0) + b;
}

double EasingCurves::BackEaseIn(double t, double b, double c, double d)
{
    t /= d;
    return c * t * t * ((kBack + 1.0) * t - kBack) + b;
}

double EasingCurves::BackEaseInOut(double t, double b, double c, double d)
{
    const double s = kBack * 1.525;
    t /= d / 2.0;
    if (t < 1.0)
    {
        return c / 2.0 * (t * t * ((s + 1.0) * t - s)) + b;
    }
    t -= 2.0;
    return c / 2.0 * (t * t * ((s + 1.0) * t + s) + 2.0) + b;
}

double EasingCurves::BackEaseOutIn(double t, double b, double c, double d)
{
    return OutIn(BackEaseOut, BackEaseIn, t, b, c, d);
}

double EasingCurves::Evaluate(Curve curve, double time, double startingValue, double change, double duration)
{
    static constexpr std::array<Function, 41> kCurves = {
        Linear,          ExpoEaseOut,      ExpoEaseIn,       ExpoEaseInOut,  ExpoEaseOutIn,  CircEaseOut,
        CircEaseIn,      CircEaseInOut,    CircEaseOutIn,    QuadEaseOut,    QuadEaseIn,     QuadEaseInOut,
        QuadEaseOutIn,   SineEaseOut,      SineEaseIn,       SineEaseInOut,  SineEaseOutIn,  CubicEaseOut,
        CubicEaseIn,     CubicEaseInOut,   CubicEaseOutIn,   QuartEaseOut,   QuartEaseIn,    QuartEaseInOut,
        QuartEaseOutIn,  QuintEaseOut,     QuintEaseIn,      QuintEaseInOut, QuintEaseOutIn, ElasticEaseOut,
        ElasticEaseIn,   ElasticEaseInOut, ElasticEaseOutIn, BounceEaseOut,  BounceEaseIn,   BounceEaseInOut,
        BounceEaseOutIn, BackEaseOut,      BackEaseIn,       BackEaseInOut,  BackEaseOutIn};
    const int index = static_cast<int>(curve);
    if (index < 0 || index >= static_cast<int>(kCurves.size()))
    {
        return 0.0;
    }
    return kCurves[static_cast<size_t>(index)](time, startingValue, change, duration);
}

} // namespace Toolkit
