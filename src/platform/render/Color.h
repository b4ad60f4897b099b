#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform::Render {

/// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    /// From 8-bit channels.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    /// Reads "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out). Anything else: nothing.
    static std::optional<Color> ParseHex(std::string_view text);

    /// The channels multiplied one by one (a tint applied to a colour).
    Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    /// Linear blend, t = 0 gives this colour and t = 1 `to`.
    Color Lerp(const Color& to, float t) const;

    /// A channel as a byte, clamped and rounded.
    static uint8_t ToByte(float channel);
    /// Packed 0xRRGGBBAA.
    uint32_t ToRgba8888() const;
};

} // namespace Platform::Render
