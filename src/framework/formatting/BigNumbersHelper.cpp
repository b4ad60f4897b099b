/*
 * Turns doubles into display text: amounts scaled by thousands with a magnitude suffix, durations
 * cut to two units, and plain fixed-point numbers. An amount goes from FormatWithSuffix to
 * FormatWithSuffixDecimals, which scales it, lets FormatNumber write the digits and wraps digits
 * and suffix in optional colour tags. Durations skip that path and write their units directly. An
 * unsupported format is logged and replaced rather than thrown, so callers still get a text.
 * Nothing is kept between calls.
 */
#include "framework/formatting/BigNumbersHelper.h"

#include "framework/log/Log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace Framework {

namespace {
constexpr std::string_view kLogClass = "BigNumbersHelper";
constexpr std::array<char, 4> kCharSet1{'K', 'M', 'B', 'T'};
constexpr std::string_view kCharSet2 = "abcdefghijklmnopqrstuvwxyz";
// Keeps the widest text inside the buffer of Fixed: a sign, 309 integer digits, the point and 15
// decimals make 326 characters, under its 400.
constexpr int kMaxDecimals = 15;

/// Fixed-point text of a finite or non-finite number, independent of the process locale.
std::string Fixed(double value, int decimals)
{
    // NaN and the infinities are named here because to_chars would write its own "nan" and "inf".
    if (std::isnan(value))
    {
        return "NaN";
    }
    if (std::isinf(value))
    {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The largest double has 309 integer digits.
    std::array<char, 400> buffer{};
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    // to_chars adds no terminating zero, so the length comes from the end pointer it returns.
    return std::string(buffer.data(), result.ptr);
}

// Puts ',' between groups of three integer digits and leaves sign and fraction alone:
// "-1234567.50" becomes "-1,234,567.50".
std::string Grouped(std::string_view text)
{
    const size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    const size_t end = std::min(text.find('.'), text.size());
    std::string out(text.substr(0, start));
    for (size_t i = start; i < end; i++)
    {
        // Counts the digits left up to the point, so "1234567" gets its commas at 6 and 3 left.
        // Testing i > start keeps "123456" from opening with a comma.
        if (i > start && (end - i) % 3 == 0)
        {
            out.push_back(',');
        }
        out.push_back(text[i]);
    }
    out.append(text.substr(end));
    return out;
}

/// A number rounded to a whole number (halves away from zero), at least two digits.
std::string TwoDigits(double value)
{
    // Rounded beforehand so that 2.5 becomes 3; fixed formatting without decimals would write that
    // tie as "2".
    std::string text = Fixed(std::round(value), 0);
    if (text.size() < 2)
    {
        text.insert(0, 1, '0');
    }
    return text;
}

// Appends to `out`, so number and suffix can be wrapped one after the other with different
// colours; an empty colour adds the bare text.
void Wrap(std::string& out, std::string_view text, std::string_view color)
{
    if (color.empty())
    {
        out.append(text);
        return;
    }
    // The currencies keep their colours as bare hex digits; the colour tag wants the '#'.
    out.append("<color=");
    if (color.front() != '#')
    {
        out.push_back('#');
    }
    out.append(color).append(">").append(text).append("</color>");
}
} // namespace

std::string BigNumbersHelper::FormatNumber(double value, std::string_view format)
{
    // The empty test must come first, as the others read format[0]. At most two characters may
    // follow the letter.
    if (format.empty() || (format[0] != 'F' && format[0] != 'f' && format[0] != 'N' && format[0] != 'n')
        || format.size() > 3)
    {
        Log::Error(kLogClass, "Unsupported number format '{0}'; using F2", format);
        return Fixed(value, 2);
    }
    // Stays in force for a bare letter, so "N" means "N2".
    int decimals = 2;
    if (format.size() > 1)
    {
        auto [end, error] = std::from_chars(format.data() + 1, format.data() + format.size(), decimals);
        // The whole tail has to be a number in range: "F2x" stops before the x, "F-1" is negative
        // and "F16" exceeds the limit.
        if (error != std::errc() || end != format.data() + format.size() || decimals < 0 || decimals > kMaxDecimals)
        {
            Log::Error(kLogClass, "Unsupported number format '{0}'; using F2", format);
            return Fixed(value, 2);
        }
    }
    std::string text = Fixed(value, decimals);
    // Grouping treats characters as digits, so "Infinity" would come out as "In,fin,ity".
    if ((format[0] == 'N' || format[0] == 'n') && std::isfinite(value))
    {
        return Grouped(text);
    }
    return text;
}

std::string BigNumbersHelper::Suffix(int magnitude)
{
    if (magnitude < 0)
    {
        return {};
    }
    if (magnitude < static_cast<int>(kCharSet1.size()))
    {
        return std::string(1, kCharSet1[static_cast<size_t>(magnitude)]);
    }
    // Two-letter suffixes count in base 26 from "aa" at magnitude 4: magnitude 30 gives n = 26,
    // hence "ba".
    const auto n = static_cast<size_t>(magnitude - static_cast<int>(kCharSet1.size()));
    // Finite doubles stop at "dt"; anything further has no letters left and keeps "zz".
    const size_t letters = kCharSet2.size();
    const size_t first = n / letters < letters ? n / letters : letters - 1;
    const size_t second = n / letters < letters ? n % letters : letters - 1;
    return std::string{kCharSet2[first], kCharSet2[second]};
}

std::string BigNumbersHelper::FormatWithSuffix(
    double value, bool showDecimals, std::string_view suffixHexColor, std::string_view valueHexColor)
{
    return FormatWithSuffixDecimals(value, showDecimals ? "F2" : "F0", "F2", suffixHexColor, valueHexColor);
}

std::string BigNumbersHelper::FormatWithSuffixDecimals(
    double value, std::string_view smallFormat, std::string_view largeFormat, std::string_view suffixHexColor,
    std::string_view valueHexColor)
{
    // Must leave before the loop below: infinity divided by 1000 stays infinite, so the loop would
    // never end.
    if (std::isinf(value))
    {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    std::string out;
    if (value > -1000.0 && value < 1000.0)
    {
        Wrap(out, FormatNumber(value, smallFormat), valueHexColor);
        return out;
    }
    // Starts one below "K" so that the first division lands on index 0. 1234567 is divided twice,
    // reaches magnitude 1 and reads "1.23M".
    int magnitude = -1;
    // The reduction stops before rounding, so 999999 reads "1000.00K". NaN skips it.
    while (std::fabs(value) >= 1000.0)
    {
        value /= 1000.0;
        magnitude++;
    }
    Wrap(out, FormatNumber(value, largeFormat), valueHexColor);
    // Still -1 only for NaN, which fails the range test above as well as the loop's test and so
    // gets no suffix.
    if (magnitude >= 0)
    {
        Wrap(out, Suffix(magnitude), suffixHexColor);
    }
    return out;
}

std::string BigNumbersHelper::FormatAsTime(
    double value, bool showMinorZeros, std::string_view secsSuffix, std::string_view minsSuffix,
    std::string_view hoursSuffix, std::string_view daysSuffix)
{
    std::string out;
    // NaN reads as no time at all.
    if (!(value > 0.0))
    {
        // Zero and negative durations end here too.
        out.append("0").append(secsSuffix);
        return out;
    }
    // Without this exit the day branch would subtract infinity from infinity and write NaN hours.
    if (std::isinf(value))
    {
        return "Infinity";
    }
    const double hours = std::floor(value / 3600.0);
    if (hours >= 24.0)
    {
        const double days = std::floor(hours / 24.0);
        // `hours` is already whole, so this is 0 to 23 and the minutes are dropped: 90061 s has 25
        // hours and reads "1d 1h".
        const double h = hours - days * 24.0;
        out.append(Fixed(days, 0)).append(daysSuffix);
        if (h > 0.0 || showMinorZeros)
        {
            out.append(" ").append(Fixed(h, 0)).append(hoursSuffix);
        }
        return out;
    }
    if (hours > 0.0)
    {
        // The remainder takes out the whole hours: 3660 s is 61 minutes, leaving 1, written "1h
        // 01m".
        const double minutes = std::floor(std::fmod(value / 60.0, 60.0));
        out.append(Fixed(hours, 0)).append(hoursSuffix);
        if (minutes > 0.0 || showMinorZeros)
        {
            out.append(" ").append(TwoDigits(minutes)).append(minsSuffix);
        }
        return out;
    }
    const double minutes = std::floor(value / 60.0);
    if (minutes > 0.0)
    {
        // The seconds keep their fraction and are rounded only when written: 119.6 s reads
        // "1m 60s".
        const double seconds = value - minutes * 60.0;
        out.append(Fixed(minutes, 0)).append(minsSuffix);
        if (seconds > 0.0 || showMinorZeros)
        {
            out.append(" ").append(TwoDigits(seconds)).append(secsSuffix);
        }
        return out;
    }
    // Under a minute there is no minor unit, so `showMinorZeros` has no effect. The tenth is
    // rounded: 59.96 reads "60.0s".
    out.append(Fixed(value, 1)).append(secsSuffix);
    return out;
}

// The ratio is not clamped: 150 of 100 gives 1.5. A zero total yields infinity or NaN, so callers
// need a non-zero one.
float BigNumbersHelper::GetProgress(double current, double total)
{
    return static_cast<float>(current / total);
}

} // namespace Framework
