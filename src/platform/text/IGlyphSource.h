#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform::Text {

/// The vertical measures of a face at a size, in pixels.
struct FaceMetrics
{
    float ascent = 0.0f;
    /// Below the baseline, positive.
    float descent = 0.0f;
    float lineHeight = 0.0f;
};

/// One rendered glyph: coverage (0..255) of a `width` x `height` box whose top-left sits at
/// (`left`, `top`) from the pen position on the baseline (y downwards, so `top` is usually
/// negative).
struct GlyphBitmap
{
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

/// Where glyphs come from: real fonts (text/sdl) or fixed boxes (text/null). Faces are named
/// "Quicksand-Regular", "Quicksand-Bold", "DejaVuSans", "DejaVuSans-Bold". Sizes are whole
/// pixels. Main thread only.
class IGlyphSource
{
public:
    virtual ~IGlyphSource() = default;

    /// The face's id, or -1 when it cannot be opened.
    virtual int FindFace(std::string_view name) = 0;
    virtual FaceMetrics Metrics(int face, int size) = 0;
    virtual bool HasGlyph(int face, char32_t codepoint) = 0;
    virtual float Advance(int face, int size, char32_t codepoint) = 0;
    /// The pair adjustment between two glyphs of one face (negative pulls them together).
    virtual float Kerning(int face, int size, char32_t left, char32_t right) = 0;
    /// False when the glyph cannot be rendered (the bitmap is then empty).
    virtual bool Render(int face, int size, char32_t codepoint, GlyphBitmap& out) = 0;
};

} // namespace Platform::Text
