#pragma once

#include "platform/text/IGlyphSource.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform::Text {

/// Real glyphs through SDL2_ttf: the fonts of fonts-quicksand and fonts-dejavu-core (or the same
/// files in a folder given first, such as the game's assets). Pair kerning comes from the font:
/// its kern table, else the pair's adjustment in the shaped text (the GPOS table). Needs no
/// window. Main thread only.
class SdlGlyphSource final : public IGlyphSource
{
public:
    /// `extraFolders` are searched before the system's font folders.
    explicit SdlGlyphSource(std::vector<std::filesystem::path> extraFolders = {});
    ~SdlGlyphSource() override;
    SdlGlyphSource(const SdlGlyphSource&) = delete;
    SdlGlyphSource& operator=(const SdlGlyphSource&) = delete;

    /// Whether SDL2_ttf started; without it no face opens.
    bool IsReady() const { return _ready; }

    int FindFace(std::string_view name) override;
    FaceMetrics Metrics(int face, int size) override;
    bool HasGlyph(int face, char32_t codepoint) override;
    float Advance(int face, int size, char32_t codepoint) override;
    float Kerning(int face, int size, char32_t left, char32_t right) override;
    bool Render(int face, int size, char32_t codepoint, GlyphBitmap& out) override;

private:
    struct Face;
    struct Font;
    Font* Open(int face, int size);

    std::vector<std::filesystem::path> _folders;
    std::vector<std::unique_ptr<Face>> _faces;
    bool _ready = false;
};

} // namespace Platform::Text
