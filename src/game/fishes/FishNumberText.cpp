/*
 * Turns doubles into display text with one decimal, no decimals or as many digits as needed.
 * Values are rounded before printing because printf would typically turn the tie 12.5 into "12".
 * NaN and infinities leave early as words.
 */
#include "game/fishes/FishNumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Game::FishNumberText {

namespace {
std::string Printed(const char* format, double value)
{
    if (!std::isfinite(value))
    {
        return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

/// Rounds half away from zero at `decimals` places, as the fish screens show numbers.
double RoundAway(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}
} // namespace

std::string UpToOneDecimal(double value)
{
    if (!std::isfinite(value))
    {
        return Printed("%.1f", value);
    }
    std::string text = Printed("%.1f", RoundAway(value, 1));
    // Drops ".0" first, so a small negative such as -0.04 goes from "-0.0" to "-0" and then to
    // "0".
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
    {
        text.resize(text.size() - 2);
    }
    return text == "-0" ? "0" : text;
}

std::string Fixed0(double value)
{
    if (!std::isfinite(value))
    {
        return Printed("%.0f", value);
    }
    const std::string text = Printed("%.0f", RoundAway(value, 0));
    return text == "-0" ? "0" : text;
}

std::string Plain(double value)
{
    if (!std::isfinite(value))
    {
        return Printed("%g", value);
    }
    // Tries growing precision until the text parses back exactly: 0.25 fails as "0.2" and stops at
    // "0.25". Seventeen significant digits are enough for an IEEE double.
    for (int digits = 1; digits <= 17; digits++)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value)
        {
            return buffer;
        }
    }
    return Printed("%.17g", value);
}

} // namespace Game::FishNumberText
