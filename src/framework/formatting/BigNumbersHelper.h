#pragma once

#include <string>
#include <string_view>

namespace Framework {

/// Display texts for the game's large amounts, durations and progress ratios. Numbers are
/// written with a '.' decimal separator and no thousands separators.
class BigNumbersHelper final
{
public:
    /// Below 1000 (in magnitude) with no decimals (two with `showDecimals`); from 1000 on divided
    /// by 1000 per step and written with two decimals and the magnitude suffix (K, M, B, T, aa,
    /// ab ... dt). Colours, when given, wrap the number and the suffix in "<color=...>" tags.
    static std::string FormatWithSuffix(
        double value, bool showDecimals = false, std::string_view suffixHexColor = {},
        std::string_view valueHexColor = {});
    /// As `FormatWithSuffix` with the number formats chosen: "F<n>" (fixed, n decimals) or
    /// "N<n>" (fixed with ',' between thousands). An unknown format is logged and read as "F2".
    static std::string FormatWithSuffixDecimals(
        double value, std::string_view smallFormat = "F0", std::string_view largeFormat = "F2",
        std::string_view suffixHexColor = {}, std::string_view valueHexColor = {});
    /// A duration in seconds as its two largest units: "1d 1h", "1h 01m", "2m 00s", "45.3s".
    /// With `showMinorZeros` false a zero minor unit is left out ("2m").
    static std::string FormatAsTime(
        double value, bool showMinorZeros = true, std::string_view secsSuffix = "s", std::string_view minsSuffix = "m",
        std::string_view hoursSuffix = "h", std::string_view daysSuffix = "d");
    /// current / total.
    static float GetProgress(double current, double total);

    /// The suffix of magnitude index m (0 for thousands); empty below 0.
    static std::string Suffix(int magnitude);
    /// `value` in a fixed-point format ("F0", "F2", "N2"...).
    static std::string FormatNumber(double value, std::string_view format);
};

} // namespace Framework
