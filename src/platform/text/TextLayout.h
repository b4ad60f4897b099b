#pragma once

#include "platform/text/TextTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Text {

/// One glyph to draw: a rectangle of an atlas page onto a rectangle of the text (pixels from the
/// text's top-left), tinted. The atlas holds white glyphs, so the tint is the glyph's colour.
struct GlyphQuad
{
    int page = 0;
    RectI src;
    RectF dst;
    Rgba color;
    /// The character it draws (for visible-character counts).
    int character = 0;
};

/// An inline sprite: the sprite by key drawn in `rect`, multiplied by `tint`.
struct SpriteQuad
{
    std::string spriteKey;
    RectF rect;
    Rgba tint;
    int character = 0;
};

/// A flat-colour bar: a strike-through segment.
struct BarQuad
{
    RectF rect;
    Rgba color;
    /// The first and last characters it crosses.
    int firstCharacter = 0;
    int lastCharacter = 0;
};

/// One character of the text as shown (tags removed, each line break counts as a character).
struct CharacterInfo
{
    char32_t codepoint = 0;
    int line = 0;
    /// Its advance box: pen position, line top, advance and line height.
    RectF rect;
    bool isSprite = false;
};

struct LineInfo
{
    int firstCharacter = 0;
    int characterCount = 0;
    /// Without trailing spaces.
    float width = 0.0f;
    float top = 0.0f;
    float height = 0.0f;
    float baseline = 0.0f;
};

/// A laid-out text: what to draw and where each character is. Immutable once made.
struct TextLayout
{
    std::vector<GlyphQuad> glyphs;
    std::vector<SpriteQuad> sprites;
    std::vector<BarQuad> bars;
    std::vector<CharacterInfo> characters;
    std::vector<LineInfo> lines;
    /// The widest line (or the wrap width when wrapping) and the height of every line.
    float width = 0.0f;
    float height = 0.0f;
    /// The atlas generation the glyph quads refer to; an older layout must be laid out again.
    uint64_t atlasGeneration = 0;

    int CharacterCount() const { return static_cast<int>(characters.size()); }

    int LineCount() const { return static_cast<int>(lines.size()); }

    /// The character at `index`, 0 outside the text.
    char32_t CharacterAt(int index) const;
    /// The text without its tags, in UTF-8 (a sprite shows as U+FFFC).
    std::string PlainText() const;
};

/// Appends `cp` to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

} // namespace Platform::Text
