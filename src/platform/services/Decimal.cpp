/*
 * Reads, writes and compares decimal amounts held as a whole number of units and a count of
 * decimals. Text goes through `Parse`, and a float is first printed as text and then parsed as
 * well, so both follow the same rules. Comparison works on the integers alone and never goes
 * through a double.
 */
#include "platform/services/Decimal.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Platform {

namespace {
// Up to this magnitude a value can be multiplied by ten and still fit an `int64_t`.
constexpr int64_t kMaxUnits = std::numeric_limits<int64_t>::max() / 10;

int64_t PowerOfTen(int exponent)
{
    int64_t value = 1;
    for (int i = 0; i < exponent; i++)
    {
        value *= 10;
    }
    return value;
}
} // namespace

// Gathers the digits as one integer and counts those after the point: "-4.99" gives units 499 and
// scale 2, then the sign is applied. Trailing zeros count, so "4.50" keeps scale 2.
std::optional<Decimal> Decimal::Parse(std::string_view text)
{
    if (text.empty() || text.size() > 24)
    {
        return std::nullopt;
    }
    size_t at = 0;
    const bool negative = text[0] == '-';
    if (negative)
    {
        at = 1;
    }
    int64_t units = 0;
    int scale = 0;
    bool digits = false;
    bool point = false;
    for (; at < text.size(); at++)
    {
        const char c = text[at];
        if (c == '.' && !point)
        {
            point = true;
            continue;
        }
        // A second point also ends up here and is refused as a non-digit.
        if (c < '0' || c > '9' || units > kMaxUnits)
        {
            return std::nullopt;
        }
        digits = true;
        units = units * 10 + (c - '0');
        if (point && ++scale > kMaxScale)
        {
            return std::nullopt;
        }
    }
    // Refuses text such as "-" or "." that passed the loop without a digit.
    if (!digits)
    {
        return std::nullopt;
    }
    return Decimal(negative ? -units : units, scale);
}

Decimal Decimal::FromFloat(float value)
{
    if (!std::isfinite(value))
    {
        return {};
    }
    char text[64];
    // This format drops trailing zeros, so 4.5f becomes "4.5" with scale 1, and 4.99f becomes
    // "4.99" rather than the float's longer binary value.
    std::snprintf(text, sizeof(text), "%.7g", static_cast<double>(value));
    // "%g" may answer an exponent; take the plain form of the same seven digits then.
    std::string plain(text);
    if (plain.find_first_of("eE") != std::string::npos)
    {
        std::snprintf(text, sizeof(text), "%.*f", kMaxScale, static_cast<double>(value));
        plain = text;
    }
    auto parsed = Parse(plain);
    return parsed ? *parsed : Decimal{};
}

std::string Decimal::ToString() const
{
    // Adding 1 before negating keeps the lowest `int64_t` from overflowing; -499 goes through 498
    // to 499.
    const uint64_t magnitude = _units < 0 ? static_cast<uint64_t>(-(_units + 1)) + 1 : static_cast<uint64_t>(_units);
    std::string digits = std::to_string(magnitude);
    if (_scale > 0)
    {
        // Pads so that a digit stands before the point: units 5 with scale 2 become "005", then
        // "0.05".
        if (digits.size() <= static_cast<size_t>(_scale))
        {
            digits.insert(0, static_cast<size_t>(_scale) - digits.size() + 1, '0');
        }
        digits.insert(digits.size() - static_cast<size_t>(_scale), ".");
    }
    return _units < 0 ? "-" + digits : digits;
}

double Decimal::ToDouble() const
{
    return static_cast<double>(_units) / static_cast<double>(PowerOfTen(_scale));
}

bool Decimal::operator==(const Decimal& other) const
{
    // The side with fewer decimals is scaled up, so at most one of the loops runs: 4.5 (45, scale
    // 1) becomes 450 to meet 4.50 (450, scale 2).
    int64_t a = _units;
    int64_t b = other._units;
    int scaleA = _scale;
    int scaleB = other._scale;
    while (scaleA < scaleB)
    {
        // Ten times this value lies outside `int64_t`, so the other side's units cannot equal it.
        if (std::abs(a) > kMaxUnits)
        {
            return false;
        }
        a *= 10;
        scaleA++;
    }
    while (scaleB < scaleA)
    {
        if (std::abs(b) > kMaxUnits)
        {
            return false;
        }
        b *= 10;
        scaleB++;
    }
    return a == b;
}

} // namespace Platform
