/*
 * Turns a fraction of elapsed time into eased progress and maps the easing curves to and from
 * their names. Evaluate clamps a time in seconds to a fraction and hands it to EaseProgress, which
 * picks the formula; the bounce, flash and elastic shapes are worked out by helpers private to
 * this unit. One parameter carries a different meaning per family: overshoot, amplitude or number
 * of passes. No function keeps state between calls, so the result depends on the arguments alone.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Platform::Tween {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;

// Four parabolas of equal steepness, 7.5625 being 2.75 squared, so neighbours meet at exactly 1.
// The second, for example, bottoms out at 0.75 and rises by 7.5625 * (0.5 / 2.75)^2 = 0.25 at
// either edge. Changing one constant alone makes the curve jump.
double BounceOut(double t)
{
    if (t < 1.0 / 2.75)
    {
        return 7.5625 * t * t;
    }
    if (t < 2.0 / 2.75)
    {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75)
    {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// Shapes a single flash pass. Plain Flash has no case of its own and takes the linear default.
double Quad(EEase shape, double t)
{
    switch (shape)
    {
        case EEase::InFlash:
            return t * t;
        case EEase::OutFlash:
            return -t * (t - 2.0);
        case EEase::InOutFlash:
            return t < 0.5 ? 2.0 * t * t : -2.0 * t * t + 4.0 * t - 1.0;
        default:
            return t;
    }
}

double FlashEase(EEase ease, double t, double passes)
{
    // Truncates to whole passes, so the default overshoot of 1.70158 gives one pass. With 3 passes
    // and t = 0.4, scaled is 1.2: pass 1 is 0.2 of the way through and runs back, so a linear
    // flash gives 0.8.
    const int count = std::max(1, static_cast<int>(passes));
    const double scaled = t * static_cast<double>(count);
    int pass = static_cast<int>(std::floor(scaled));
    // At t = 1 the floor equals count; staying in the last pass makes within 1 there, instead of
    // starting a pass too many.
    if (pass >= count)
    {
        pass = count - 1;
    }
    const double within = scaled - static_cast<double>(pass);
    const double shaped = Quad(ease, within);
    // Even passes (0-based) go towards the end value, odd ones come back.
    return pass % 2 == 0 ? shaped : 1.0 - shaped;
}

// A sine whose swing grows by powers of two towards the end. The period is in seconds, which is
// why the fraction is multiplied by the duration inside the sine.
double ElasticIn(double t, double duration, double amplitude, double period)
{
    // The formula still leaves a swing of up to amplitude / 1024 at t = 0, so both ends are
    // returned outright.
    if (t <= 0.0)
    {
        return 0.0;
    }
    if (t >= 1.0)
    {
        return 1.0;
    }
    if (period <= 0.0)
    {
        period = duration * 0.3;
    }
    double s = 0.0;
    // An amplitude below 1 could not reach the end value, and asin would get an argument beyond
    // its range. The phase s makes amplitude times the sine equal -1 at t = 1, which the negation
    // turns into 1; for amplitude 1 that is a quarter period.
    if (amplitude < 1.0)
    {
        amplitude = 1.0;
        s = period / 4.0;
    }
    else
    {
        s = period / (2.0 * kPi) * std::asin(1.0 / amplitude);
    }
    const double shifted = t - 1.0;
    return -(amplitude * std::pow(2.0, 10.0 * shifted) * std::sin((shifted * duration - s) * (2.0 * kPi) / period));
}

// The counterpart of ElasticIn: the swing is largest at the start and dies away around 1. The same
// phase s makes the sine term -1 at t = 0, so the curve leaves from 0.
double ElasticOut(double t, double duration, double amplitude, double period)
{
    if (t <= 0.0)
    {
        return 0.0;
    }
    if (t >= 1.0)
    {
        return 1.0;
    }
    if (period <= 0.0)
    {
        period = duration * 0.3;
    }
    double s = 0.0;
    if (amplitude < 1.0)
    {
        amplitude = 1.0;
        s = period / 4.0;
    }
    else
    {
        s = period / (2.0 * kPi) * std::asin(1.0 / amplitude);
    }
    return amplitude * std::pow(2.0, -10.0 * t) * std::sin((t * duration - s) * (2.0 * kPi) / period) + 1.0;
}

double ElasticInOut(double t, double duration, double amplitude, double period)
{
    if (t <= 0.0)
    {
        return 0.0;
    }
    if (t >= 1.0)
    {
        return 1.0;
    }
    if (period <= 0.0)
    {
        period = duration * (0.3 * 1.5);
    }
    double s = 0.0;
    if (amplitude < 1.0)
    {
        amplitude = 1.0;
        s = period / 4.0;
    }
    else
    {
        s = period / (2.0 * kPi) * std::asin(1.0 / amplitude);
    }
    // Runs from -1 to 1, with the swing growing before 0 and fading after it. At 0 the wave is -1
    // / amplitude, so both halves meet at 0.5.
    const double doubled = t * 2.0 - 1.0;
    const double wave = std::sin((doubled * duration - s) * (2.0 * kPi) / period);
    if (doubled < 0.0)
    {
        return -0.5 * (amplitude * std::pow(2.0, 10.0 * doubled) * wave);
    }
    return amplitude * std::pow(2.0, -10.0 * doubled) * wave * 0.5 + 1.0;
}

// Indexed by the numeric value of EEase, in both directions: a new ease needs its name at the
// matching position and a larger array size.
constexpr std::array<std::string_view, 36> kNames = {
    "Unset",      "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",
    "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
    "Flash",      "InFlash",      "OutFlash",   "InOutFlash"};

} // namespace

double EaseProgress(EEase ease, double t, double duration, double overshootOrAmplitude, double period)
{
    // The default is recognised by exact equality with the float constant widened to double, as
    // the default argument and Evaluate supply it. A double literal 1.70158 differs in its last
    // digits and would count as a real amplitude.
    const double s = overshootOrAmplitude;
    // Left at the back eases' default, the elastic eases ring with the classic amplitude of 1.
    const double amplitude = s == static_cast<double>(kDefaultOvershoot) ? 1.0 : s;
    switch (ease == EEase::Unset ? kDefaultEase : ease)
    {
        case EEase::Linear:
            return t;
        case EEase::InSine:
            return 1.0 - std::cos(t * kHalfPi);
        case EEase::OutSine:
            return std::sin(t * kHalfPi);
        case EEase::InOutSine:
            return -0.5 * (std::cos(kPi * t) - 1.0);
        case EEase::InQuad:
            return t * t;
        case EEase::OutQuad:
            return -t * (t - 2.0);
        case EEase::InOutQuad:
            // Both halves give 0.5 at t = 0.5, as in the other in-out curves.
            return t < 0.5 ? 2.0 * t * t : -2.0 * t * t + 4.0 * t - 1.0;
        case EEase::InCubic:
            return t * t * t;
        case EEase::OutCubic:
        {
            // Shifted to run from -1 to 0, so the in curve is reused from its far end: t = 0.5
            // gives -0.125 + 1 = 0.875.
            const double u = t - 1.0;
            return u * u * u + 1.0;
        }
        case EEase::InOutCubic:
        {
            if (t < 0.5)
            {
                return 4.0 * t * t * t;
            }
            const double u = 2.0 * t - 2.0;
            return 0.5 * u * u * u + 1.0;
        }
        case EEase::InQuart:
            return t * t * t * t;
        case EEase::OutQuart:
        {
            const double u = t - 1.0;
            // An even power loses the sign of u, hence the negation that the cubic and quintic
            // forms do without.
            return -(u * u * u * u - 1.0);
        }
        case EEase::InOutQuart:
        {
            if (t < 0.5)
            {
                return 8.0 * t * t * t * t;
            }
            const double u = 2.0 * t - 2.0;
            return -0.5 * (u * u * u * u - 2.0);
        }
        case EEase::InQuint:
            return t * t * t * t * t;
        case EEase::OutQuint:
        {
            const double u = t - 1.0;
            return u * u * u * u * u + 1.0;
        }
        case EEase::InOutQuint:
        {
            if (t < 0.5)
            {
                return 16.0 * t * t * t * t * t;
            }
            const double u = 2.0 * t - 2.0;
            return 0.5 * (u * u * u * u * u + 2.0);
        }
        case EEase::InExpo:
            // The power never reaches 0: at t = 0 it would still give 2^-10, about 0.001. OutExpo
            // has the same gap at 1, and InOutExpo at both ends.
            return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
        case EEase::OutExpo:
            return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case EEase::InOutExpo:
        {
            if (t <= 0.0 || t >= 1.0)
            {
                return t <= 0.0 ? 0.0 : 1.0;
            }
            if (t < 0.5)
            {
                return 0.5 * std::pow(2.0, 10.0 * (2.0 * t - 1.0));
            }
            return 0.5 * (2.0 - std::pow(2.0, -10.0 * (2.0 * t - 1.0)));
        }
        case EEase::InCirc:
            // The root is real only for t from -1 to 1, so callers that pass an unclamped t must
            // stay within that range for the circular eases.
            return 1.0 - std::sqrt(1.0 - t * t);
        case EEase::OutCirc:
        {
            const double u = t - 1.0;
            return std::sqrt(1.0 - u * u);
        }
        case EEase::InOutCirc:
        {
            if (t < 0.5)
            {
                return -0.5 * (std::sqrt(1.0 - 4.0 * t * t) - 1.0);
            }
            const double u = 2.0 * t - 2.0;
            return 0.5 * (std::sqrt(1.0 - u * u) + 1.0);
        }
        case EEase::InElastic:
            return ElasticIn(t, duration, amplitude, period);
        case EEase::OutElastic:
            return ElasticOut(t, duration, amplitude, period);
        case EEase::InOutElastic:
            return ElasticInOut(t, duration, amplitude, period);
        case EEase::InBack:
            // Negative while t is below s / (s + 1), about 0.63 for the default overshoot; that is
            // the pull back before the start. It ends at 1 whatever s is.
            return t * t * ((s + 1.0) * t - s);
        case EEase::OutBack:
        {
            const double u = t - 1.0;
            return u * u * ((s + 1.0) * u + s) + 1.0;
        }
        case EEase::InOutBack:
        {
            // Each half is scaled by 0.5, which would also halve the overshoot. The larger factor
            // makes up for it: at the default, the dip stays at about 0.1, as in InBack.
            const double k = s * 1.525;
            if (t < 0.5)
            {
                const double u = 2.0 * t;
                return 0.5 * (u * u * ((k + 1.0) * u - k));
            }
            const double u = 2.0 * t - 2.0;
            return 0.5 * (u * u * ((k + 1.0) * u + k) + 2.0);
        }
        case EEase::InBounce:
            // OutBounce mirrored in both time and value.
            return 1.0 - BounceOut(1.0 - t);
        case EEase::OutBounce:
            return BounceOut(t);
        case EEase::InOutBounce:
            return t < 0.5 ? 0.5 * (1.0 - BounceOut(1.0 - 2.0 * t)) : 0.5 * BounceOut(2.0 * t - 1.0) + 0.5;
        case EEase::Flash:
        case EEase::InFlash:
        case EEase::OutFlash:
        case EEase::InOutFlash:
            return FlashEase(ease, t, s);
        case EEase::Unset:
            break;
    }
    // Reached by values outside the enumeration, which therefore ease linearly; Unset has already
    // been replaced by the default above.
    return t;
}

float Evaluate(EEase ease, float time, float duration, float overshootOrAmplitude, float period)
{
    // Counts as already finished, which also keeps the division below away from zero.
    if (duration <= 0.0f)
    {
        return 1.0f;
    }
    const double t = std::clamp(static_cast<double>(time) / duration, 0.0, 1.0);
    return static_cast<float>(EaseProgress(ease, t, duration, overshootOrAmplitude, period));
}

std::optional<EEase> ParseEase(std::string_view name)
{
    // Matches the exact spelling, case included. The index found is the enum value, so "OutBack"
    // at position 27 gives EEase::OutBack, and "Unset" is accepted as a name too.
    for (size_t i = 0; i < kNames.size(); i++)
    {
        if (kNames[i] == name)
        {
            return static_cast<EEase>(i);
        }
    }
    return std::nullopt;
}

std::string_view EaseName(EEase ease)
{
    // A negative value becomes a huge unsigned index, so the single comparison below catches
    // values out of range on either side.
    const auto index = static_cast<size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("Unset");
}

} // namespace Platform::Tween
