#pragma once

#include "platform/text/IGlyphSource.h"
#include "platform/text/TextTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Platform::Text {

/// One page of the glyph atlas: one coverage byte per texel, rows top first. Drawn, a page is
/// white with that coverage in alpha (`Rgba`); kept as coverage it takes a quarter of the
/// memory. `version` grows with every change, so a drawer uploads a page again only when it
/// differs from what it uploaded.
struct AtlasPage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
    uint64_t version = 0;

    /// The page as RGBA8888 pixels packed as 0xRRGGBBAA: white, the coverage in alpha
    /// (straight alpha).
    std::vector<uint32_t> Rgba() const;
};

/// The glyph atlas: pages packed in shelves, `kPageSize` wide and growing downwards (doubling in
/// height up to `kPageSize`) as they fill. When every page is full it starts again empty and its
/// generation grows (layouts of an older generation must be laid out again).
class GlyphAtlas final
{
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 4;

    struct Slot
    {
        int page = 0;
        RectI rect;
    };

    /// Copies a glyph in; nothing when it cannot fit even an empty page.
    std::optional<Slot> Add(const GlyphBitmap& bitmap);

    const std::vector<AtlasPage>& Pages() const { return _pages; }

    uint64_t Generation() const { return _generation; }

    /// Empties every page (a new generation).
    void Reset();

private:
    struct Shelf
    {
        int y = 0;
        int height = 0;
        int x = 0;
    };

    std::optional<Slot> Place(int page, int w, int h);

    std::vector<AtlasPage> _pages;
    std::vector<std::vector<Shelf>> _shelves;
    uint64_t _generation = 1;
};

} // namespace Platform::Text
