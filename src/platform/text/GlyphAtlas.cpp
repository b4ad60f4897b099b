/*
 * Packs glyph coverage bitmaps into pages, filling each page with horizontal shelves from the top
 * down. Add checks and pads a bitmap, asks Place for room page by page, opens another page if none
 * has any, then copies the rows in. _pages and _shelves run in parallel, one shelf list per page
 * index. A full atlas makes Add return nothing; slots handed out earlier hold until Reset is
 * called.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstddef>

namespace Platform::Text {

namespace {
/// Empty texels kept around each glyph so that filtering never bleeds a neighbour in.
constexpr int kPadding = 1;
/// Pages start this tall and double as their shelves fill (few texts need a whole page).
constexpr int kInitialPageHeight = 256;
} // namespace

std::vector<uint32_t> AtlasPage::Rgba() const
{
    std::vector<uint32_t> rgba(coverage.size());
    std::transform(coverage.begin(), coverage.end(), rgba.begin(), [](uint8_t alpha) { return 0xFFFFFF00u | alpha; });
    return rgba;
}

void GlyphAtlas::Reset()
{
    // Pages keep their grown height; the version bump makes drawers upload the blanked texels.
    for (auto& page : _pages)
    {
        std::fill(page.coverage.begin(), page.coverage.end(), uint8_t{0});
        page.version++;
    }
    for (auto& shelves : _shelves)
    {
        shelves.clear();
    }
    _generation++;
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Place(int page, int w, int h)
{
    auto& shelves = _shelves[static_cast<size_t>(page)];
    // A shelf 20 high takes heights 15 to 20: 15 * 4 reaches 60, while 14 * 4 = 56 falls short.
    for (auto& shelf : shelves)
    {
        // A glyph goes on a shelf about its height, so short glyphs do not waste tall shelves.
        if (h <= shelf.height && h * 4 >= shelf.height * 3 && shelf.x + w <= kPageSize)
        {
            Slot slot{page, {shelf.x, shelf.y, w, h}};
            shelf.x += w;
            return slot;
        }
    }
    const int nextY = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
    if (nextY + h > kPageSize || w > kPageSize)
    {
        return std::nullopt;
    }
    AtlasPage& target = _pages[static_cast<size_t>(page)];
    if (nextY + h > target.height)
    {
        // Rows are appended below: every glyph placed so far keeps its texels.
        int height = target.height;
        // With nextY 250 and h 300, 256 doubles to 512, then 1024. The check above caps the need
        // at kPageSize, so the loop ends.
        while (height < nextY + h)
        {
            height = std::min(kPageSize, height * 2);
        }
        target.height = height;
        target.coverage.resize(static_cast<size_t>(target.width) * static_cast<size_t>(height), uint8_t{0});
        target.version++;
    }
    shelves.push_back(Shelf{nextY, h, w});
    return Slot{page, {0, nextY, w, h}};
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Add(const GlyphBitmap& bitmap)
{
    if (bitmap.width <= 0 || bitmap.height <= 0
        || bitmap.coverage.size() < static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height))
    {
        return std::nullopt;
    }
    // Padding is part of the reserved cell: a 10x12 glyph takes 12x14.
    const int w = bitmap.width + kPadding * 2;
    const int h = bitmap.height + kPadding * 2;
    if (w > kPageSize || h > kPageSize)
    {
        return std::nullopt;
    }
    std::optional<Slot> slot;
    for (size_t i = 0; i < _pages.size() && !slot; i++)
    {
        slot = Place(static_cast<int>(i), w, h);
    }
    if (!slot)
    {
        if (_pages.size() >= static_cast<size_t>(kMaxPages))
        {
            return std::nullopt;
        }
        AtlasPage page;
        page.width = kPageSize;
        page.height = kInitialPageHeight;
        page.coverage.assign(static_cast<size_t>(kPageSize) * static_cast<size_t>(kInitialPageHeight), uint8_t{0});
        _pages.push_back(std::move(page));
        _shelves.emplace_back();
        // A glyph taller than the initial page still fits, since Place grows the page.
        slot = Place(static_cast<int>(_pages.size() - 1), w, h);
        if (!slot)
        {
            return std::nullopt;
        }
    }
    AtlasPage& page = _pages[static_cast<size_t>(slot->page)];
    for (int y = 0; y < bitmap.height; y++)
    {
        const auto from = bitmap.coverage.begin() + static_cast<ptrdiff_t>(y) * bitmap.width;
        // Rows are kPageSize apart, the fixed page width: a cell at x 10, y 0 starts copying at 1
        // * 1024 + 11 = 1035.
        const size_t at = static_cast<size_t>(slot->rect.y + kPadding + y) * static_cast<size_t>(kPageSize)
            + static_cast<size_t>(slot->rect.x + kPadding);
        std::copy(from, from + bitmap.width, page.coverage.begin() + static_cast<ptrdiff_t>(at));
    }
    page.version++;
    // The returned rect leaves the padding out, so it covers just the glyph's own texels.
    return Slot{slot->page, {slot->rect.x + kPadding, slot->rect.y + kPadding, bitmap.width, bitmap.height}};
}

} // namespace Platform::Text
