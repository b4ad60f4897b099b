#pragma once

#include "platform/text/GlyphAtlas.h"
#include "platform/text/IGlyphSource.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Platform::Text {

/// Lays out rich text with the game's fonts and keeps the glyph atlas and a cache of laid-out
/// texts. Rich-text tags: <color=#RRGGBB[AA]>, <alpha=#AA>, <s> or <s color=#RRGGBB[AA]>
/// (strike-through), <size=1.5em|80%|40px|40>, <voffset=0.2em|4px>, <b>, <i>, <br>, and
/// <sprite name="Key" [tint=1] [color=#..]>, each closed by </tag> where it spans text. An
/// unknown or broken tag shows as written. Main thread only.
class FontLibrary final
{
public:
    /// Texts longer than this (in characters) are cut: their layout would be unbounded.
    static constexpr size_t kMaxCharacters = 16384;
    /// Sizes are clamped to this many pixels.
    static constexpr float kMaxSize = 512.0f;
    static constexpr size_t kMaxCachedLayouts = 4096;

    explicit FontLibrary(std::unique_ptr<IGlyphSource> source);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The layout of `markup` in `style`, from the cache when the same text was laid out before
    /// with the same style and atlas generation.
    std::shared_ptr<const TextLayout> Layout(const TextStyle& style, std::string_view markup);
    /// Width and height of the text on one line per hard break (no wrapping).
    float PreferredWidth(const TextStyle& style, std::string_view markup);
    float PreferredHeight(const TextStyle& style, std::string_view markup);

    /// A layout made with this atlas generation (its glyph quads point at live atlas slots).
    bool IsCurrent(const TextLayout& layout) const { return layout.atlasGeneration == _atlas.Generation(); }

    const GlyphAtlas& Atlas() const { return _atlas; }

    /// Layouts made, not served from the cache (benchmarks and tests count them).
    uint64_t LayoutsMade() const { return _layoutsMade; }

    IGlyphSource& Source() { return *_source; }

private:
    struct Impl;
    std::unique_ptr<IGlyphSource> _source;
    std::unique_ptr<Impl> _impl;
    GlyphAtlas _atlas;
    uint64_t _layoutsMade = 0;
};

/// A label's text run: its style and markup and the layout they gave. Asking again for an
/// unchanged run returns the same layout without any work.
class TextRun final
{
public:
    void SetText(std::string_view markup);
    void SetStyle(const TextStyle& style);

    const std::string& Text() const { return _markup; }

    const TextStyle& Style() const { return _style; }

    /// The layout, made again only when the text, the style or the atlas generation changed.
    const TextLayout& Get(FontLibrary& fonts);

private:
    std::string _markup;
    TextStyle _style;
    std::shared_ptr<const TextLayout> _layout;
    bool _dirty = true;
};

} // namespace Platform::Text
