#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

/// An exact base-10 amount of money: `Units() / 10^Scale()`. Prices read from text keep every
/// digit they were written with ("4.99" stays 4.99, never 4.98999...).
class Decimal final
{
public:
    /// At most this many digits after the point.
    static constexpr int kMaxScale = 9;

    Decimal() = default;

    Decimal(int64_t units, int scale)
        : _units(units)
        , _scale(scale)
    { }

    /// "12", "-4.99", "0.5"; nothing for anything else (exponents, spaces, too many digits).
    static std::optional<Decimal> Parse(std::string_view text);
    /// The nearest amount with seven significant digits (what a float holds); 0 for a value that
    /// is not a finite number.
    static Decimal FromFloat(float value);

    int64_t Units() const { return _units; }

    int Scale() const { return _scale; }

    /// Plain text with the point as separator, as many decimals as the scale ("4.50").
    std::string ToString() const;
    double ToDouble() const;

    float ToFloat() const { return static_cast<float>(ToDouble()); }

    /// Equal amounts, whatever their scale (4.5 == 4.50).
    bool operator==(const Decimal& other) const;

private:
    int64_t _units = 0;
    int _scale = 0;
};

} // namespace Platform
