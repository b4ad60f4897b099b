#pragma once

#include <cstdint>
#include <string_view>

namespace Framework {

/// What a number kept in a save file may be, besides finite.
enum class ESavedNumber : int
{
    /// Any finite value.
    Any = 0,
    /// A time (seconds since 1970, a countdown) or an amount: never below zero.
    NotNegative = 1,
};

/// A number read from a save file, as the game may use it: one that is not finite, or below zero
/// where none can be, becomes `fallback` (what a new record holds), with a warning naming
/// `what`, so that a damaged or hostile file never brings it into the game or back to the disk.
double
SaneSavedNumber(double value, double fallback, std::string_view what, ESavedNumber kind = ESavedNumber::NotNegative);
float SaneSavedNumber(
    float value, float fallback, std::string_view what, ESavedNumber kind = ESavedNumber::NotNegative);
/// A saved count (sessions, purchases, adverts watched): never below zero.
int32_t
SaneSavedNumber(int32_t value, int32_t fallback, std::string_view what, ESavedNumber kind = ESavedNumber::NotNegative);

} // namespace Framework
