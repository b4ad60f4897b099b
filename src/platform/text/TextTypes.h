#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Text {

/// A colour with straight alpha, each channel 0..1.
struct Rgba
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const Rgba&) const = default;

    /// "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out; either case); nothing for anything else.
    static std::optional<Rgba> ParseHex(std::string_view text);
};

/// A rectangle in pixels, y downwards.
struct RectF
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    bool operator==(const RectF&) const = default;
};

/// A rectangle of texels in an atlas page.
struct RectI
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const RectI&) const = default;
};

/// Where each line sits across the text's width.
enum class EHorizontalAlign : int
{
    Left = 0,
    Center = 1,
    Right = 2,
};

/// How a text is drawn before its tags change anything.
struct TextStyle
{
    /// A font family: "Quicksand" (the game's font) or "DejaVuSans"; characters the family lacks
    /// come from DejaVu Sans.
    std::string font = "Quicksand";
    bool bold = false;
    /// Font size in pixels.
    float size = 36.0f;
    Rgba color;
    EHorizontalAlign align = EHorizontalAlign::Left;
    /// Lines break at spaces to stay within this width; 0 or less: no wrapping.
    float wrapWidth = 0.0f;
    /// A multiple of the font's line height.
    float lineSpacing = 1.0f;
    /// Off: tags are shown as they are written.
    bool richText = true;
    bool operator==(const TextStyle&) const = default;
};

} // namespace Platform::Text
