/*
 * Replaces unusable saved numbers with the caller's fallback and logs a warning; the three
 * overloads share one template.
 */
#include "framework/persistence/SavedNumber.h"

#include "framework/log/Log.h"

#include <cmath>
#include <string>

namespace Framework {

namespace {
template <typename T>
T Sane(T value, T fallback, std::string_view what, ESavedNumber kind)
{
    // NaN and infinities are refused for either kind, and negatives unless the kind is `Any`: -3
    // with fallback 0 reads as 0, but stays -3 under `Any`. Zero passes.
    if (std::isfinite(static_cast<double>(value)) && (kind == ESavedNumber::Any || value >= T{0}))
    {
        return value;
    }
    Log::Warn("SavedNumber", "The saved {0} is {1}; it is read as {2}", std::string(what), value, fallback);
    return fallback;
}
} // namespace

double SaneSavedNumber(double value, double fallback, std::string_view what, ESavedNumber kind)
{
    return Sane(value, fallback, what, kind);
}

float SaneSavedNumber(float value, float fallback, std::string_view what, ESavedNumber kind)
{
    return Sane(value, fallback, what, kind);
}

int32_t SaneSavedNumber(int32_t value, int32_t fallback, std::string_view what, ESavedNumber kind)
{
    return Sane(value, fallback, what, kind);
}

} // namespace Framework
