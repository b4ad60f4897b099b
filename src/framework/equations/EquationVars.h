#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace Framework::EquationVars {

/// The first variable, or 0 when the caller passed none.
inline double First(std::span<const double> vars)
{
    return vars.empty() ? 0.0 : vars[0];
}

/// x truncated toward zero to a signed 32-bit level. Levels come from the game's own counters,
/// but a NaN or an out-of-range number must not reach a cast: NaN reads as 0 and the rest is
/// clamped to the range.
inline int32_t ToInt(double x)
{
    if (std::isnan(x))
    {
        return 0;
    }
    constexpr double kMin = static_cast<double>(std::numeric_limits<int32_t>::min());
    constexpr double kMax = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (x <= kMin)
    {
        return std::numeric_limits<int32_t>::min();
    }
    if (x >= kMax)
    {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(x);
}

/// x truncated toward zero to an unsigned 32-bit level; a negative level or NaN reads as 0
/// instead of wrapping to a huge level.
inline uint32_t ToUnsigned(double x)
{
    if (std::isnan(x) || x <= 0.0)
    {
        return 0;
    }
    constexpr double kMax = static_cast<double>(std::numeric_limits<uint32_t>::max());
    if (x >= kMax)
    {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(x);
}

} // namespace Framework::EquationVars
