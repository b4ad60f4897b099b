#pragma once

#include "platform/text/IGlyphSource.h"

#include <string_view>

namespace Platform::Text {

/// Glyphs without fonts: every character is a box half as wide as the size, so layouts are
/// exact to reason about in tests and cost nothing headless. Spaces advance and draw nothing.
class NullGlyphSource final : public IGlyphSource
{
public:
    int FindFace(std::string_view name) override { return name.starts_with("DejaVuSans") ? 1 : 0; }

    FaceMetrics Metrics(int, int size) override
    {
        const auto s = static_cast<float>(size);
        return {s * 0.8f, s * 0.2f, s * 1.25f};
    }

    bool HasGlyph(int, char32_t) override { return true; }

    float Advance(int, int size, char32_t) override { return static_cast<float>(size) * 0.5f; }

    float Kerning(int, int, char32_t, char32_t) override { return 0.0f; }

    bool Render(int, int size, char32_t codepoint, GlyphBitmap& out) override
    {
        out = {};
        if (codepoint == U' ' || codepoint == U'\t' || size <= 0)
        {
            return false;
        }
        out.width = size / 2 > 0 ? size / 2 : 1;
        out.height = size * 4 / 5 > 0 ? size * 4 / 5 : 1;
        out.left = 0;
        out.top = -out.height;
        out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 255);
        return true;
    }
};

} // namespace Platform::Text
