/*
 * Answers questions about glyphs (metrics, advances, pairs, bitmaps) through SDL_ttf. FindFace
 * turns a name into an index into `_faces`; the other queries hand that index to Open, which sets
 * the face's one TTF_Font to the wanted size and returns the record that caches advances and pairs
 * for it. Because the sizes of a face share that font, a record is only right to use until the
 * next Open on the same face, so each query calls Open afresh and keeps nothing. A face that fails
 * to open stays in the list as failed.
 */
#include "platform/text/sdl/SdlGlyphSource.h"

#include "platform/core/LogSink.h"
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include <SDL_ttf.h>

namespace Platform::Text {

namespace {
constexpr std::string_view kLogClass = "SdlGlyphSource";
/// Sizes whose advances and pairs a face keeps; beyond this it forgets them and starts again.
constexpr size_t kMaxOpenSizes = 48;
/// The size used for questions that do not depend on size (is a glyph there).
constexpr int kProbeSize = 16;

struct FaceFile
{
    std::string_view name;
    std::string_view file;
};

constexpr FaceFile kFaceFiles[] = {
    {"Quicksand-Regular", "Quicksand-Regular.ttf"},
    {"Quicksand-Bold", "Quicksand-Bold.ttf"},
    {"Quicksand-Medium", "Quicksand-Medium.ttf"},
    {"Quicksand-Light", "Quicksand-Light.ttf"},
    {"DejaVuSans", "DejaVuSans.ttf"},
    {"DejaVuSans-Bold", "DejaVuSans-Bold.ttf"},
};

std::string Utf8(std::initializer_list<char32_t> codepoints)
{
    std::string out;
    for (char32_t cp : codepoints)
    {
        AppendUtf8(out, cp);
    }
    return out;
}
} // namespace

/// What is known of a face at one size. `font` is the face's one open font, set to this size
/// by `Open` (each open font holds its own copy of the face's tables and glyph cache).
struct SdlGlyphSource::Font
{
    // Borrowed from the Face, which closes it. Its current size is the one Open set last, not
    // necessarily this record's.
    TTF_Font* font = nullptr;
    std::unordered_map<uint64_t, float> kerning;
    std::unordered_map<char32_t, float> advances;

    // Measures the whole string as shaped, so pair adjustments between its letters count. A failed
    // measurement gives 0.
    int Width(const std::string& text) const
    {
        int w = 0;
        int h = 0;
        return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
    }
};

struct SdlGlyphSource::Face
{
    std::string name;
    std::filesystem::path file;
    TTF_Font* open = nullptr;
    // Must follow every change of size of `open`: Open trusts it to decide whether the font needs
    // resizing.
    int openSize = 0;
    std::map<int, std::unique_ptr<Font>> sizes;
    // Once set on a listed face it is never cleared: FindFace then answers -1 and Open null
    // without going back to the disk.
    bool failed = false;

    Face() = default;
    // A copy would close the same TTF_Font a second time.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    ~Face()
    {
        if (open != nullptr)
        {
            TTF_CloseFont(open);
        }
    }
};

SdlGlyphSource::SdlGlyphSource(std::vector<std::filesystem::path> extraFolders)
    : _folders(std::move(extraFolders))
{
    _folders.emplace_back("/usr/share/fonts/truetype/quicksand");
    _folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    _ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!_ready)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("the font library did not start: ") + TTF_GetError());
    }
}

SdlGlyphSource::~SdlGlyphSource()
{
    // Fonts have to be closed while the library is still running. Left to the member destructors,
    // they would be closed after TTF_Quit.
    _faces.clear();
    if (_ready)
    {
        TTF_Quit();
    }
}

int SdlGlyphSource::FindFace(std::string_view name)
{
    // Failed faces are found here too, so a missing font is searched for and logged once, not on
    // every request.
    for (size_t i = 0; i < _faces.size(); i++)
    {
        if (_faces[i]->name == name)
        {
            return _faces[i]->failed ? -1 : static_cast<int>(i);
        }
    }
    auto face = std::make_unique<Face>();
    face->name = std::string(name);
    // Failure is the starting point: a name outside kFaceFiles, or one whose file is in no folder,
    // passes through the loops and keeps it.
    face->failed = true;
    for (const FaceFile& known : kFaceFiles)
    {
        if (known.name != name)
        {
            continue;
        }
        for (const auto& folder : _folders)
        {
            // With an error code, a folder that is absent or unreadable counts as "not here"
            // instead of throwing, and the search goes on.
            std::error_code error;
            const auto path = folder / std::string(known.file);
            if (std::filesystem::is_regular_file(path, error))
            {
                face->file = path;
                face->failed = !_ready;
                break;
            }
        }
    }
    if (face->failed)
    {
        LogLine(ELogLevel::Warning, kLogClass, "no font file for the face " + face->name);
    }
    // Listed before the trial opening below, because Open reaches a face through its index. Ids
    // stay valid as faces are appended and none is removed before destruction.
    _faces.push_back(std::move(face));
    if (_faces.back()->failed)
    {
        return -1;
    }
    const int id = static_cast<int>(_faces.size() - 1);
    // A file can exist and still not be a usable font; opening it now lets the caller learn that
    // from the -1.
    if (Open(id, kProbeSize) == nullptr)
    {
        _faces.back()->failed = true;
        return -1;
    }
    return id;
}

SdlGlyphSource::Font* SdlGlyphSource::Open(int face, int size)
{
    if (face < 0 || static_cast<size_t>(face) >= _faces.size() || _faces[static_cast<size_t>(face)]->failed)
    {
        return nullptr;
    }
    Face& f = *_faces[static_cast<size_t>(face)];
    // Sizes outside the range share the record of the nearest limit: 600 is answered with the
    // figures of 512, and 0 with those of 1.
    size = std::clamp(size, 1, 512);
    if (f.open == nullptr)
    {
        f.open = TTF_OpenFont(f.file.string().c_str(), size);
        if (f.open == nullptr)
        {
            LogLine(ELogLevel::Error, kLogClass, "cannot open " + f.file.string() + ": " + TTF_GetError());
            f.failed = true;
            return nullptr;
        }
        f.openSize = size;
        TTF_SetFontKerning(f.open, 1);
    }
    // One open font per face, moved between sizes: a change of size empties its small glyph
    // cache, while what the layout asks for again (advances, pairs) is kept per size here.
    if (f.openSize != size)
    {
        // On failure `openSize` keeps its old value, so the next request for this size tries
        // again; the face is not marked as failed.
        if (TTF_SetFontSize(f.open, size) != 0)
        {
            LogLine(ELogLevel::Error, kLogClass, "cannot size " + f.file.string() + ": " + TTF_GetError());
            return nullptr;
        }
        f.openSize = size;
    }
    if (auto it = f.sizes.find(size); it != f.sizes.end())
    {
        return it->second.get();
    }
    if (f.sizes.size() >= kMaxOpenSizes)
    {
        // Destroys every record of this face, so a Font pointer from an earlier Open must not be
        // used after a later one.
        f.sizes.clear();
    }
    auto font = std::make_unique<Font>();
    font->font = f.open;
    Font* raw = font.get();
    f.sizes[size] = std::move(font);
    return raw;
}

FaceMetrics SdlGlyphSource::Metrics(int face, int size)
{
    Font* font = Open(face, size);
    if (font == nullptr)
    {
        return {};
    }
    // SDL_ttf gives the descent as a negative number below the baseline, while FaceMetrics wants
    // it positive: -9 becomes 9.
    return {
        static_cast<float>(TTF_FontAscent(font->font)),
        static_cast<float>(-TTF_FontDescent(font->font)),
        static_cast<float>(TTF_FontLineSkip(font->font))};
}

bool SdlGlyphSource::HasGlyph(int face, char32_t codepoint)
{
    // This leaves the shared font at the probe size; the next query at another size makes Open
    // resize it.
    Font* font = Open(face, kProbeSize);
    return font != nullptr && TTF_GlyphIsProvided32(font->font, static_cast<Uint32>(codepoint)) != 0;
}

float SdlGlyphSource::Advance(int face, int size, char32_t codepoint)
{
    Font* font = Open(face, size);
    if (font == nullptr)
    {
        return 0.0f;
    }
    if (auto it = font->advances.find(codepoint); it != font->advances.end())
    {
        return it->second;
    }
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(font->font, static_cast<Uint32>(codepoint), &minX, &maxX, &minY, &maxY, &advance) != 0)
    {
        // A glyph without metrics is cached with advance 0, so it takes no room and is not asked
        // for again.
        advance = 0;
    }
    font->advances[codepoint] = static_cast<float>(advance);
    return static_cast<float>(advance);
}

float SdlGlyphSource::Kerning(int face, int size, char32_t left, char32_t right)
{
    Font* font = Open(face, size);
    if (font == nullptr)
    {
        return 0.0f;
    }
    // Left in the high half, right in the low half, so "AV" and "VA" have separate entries.
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | static_cast<uint64_t>(right);
    if (auto it = font->kerning.find(key); it != font->kerning.end())
    {
        return it->second;
    }
    float kerning = static_cast<float>(
        TTF_GetFontKerningSizeGlyphs32(font->font, static_cast<Uint32>(left), static_cast<Uint32>(right)));
    // Zero may mean an unadjusted pair or a font without a kern table, so both are measured.
    // Spaces and control characters keep 0.
    if (kerning == 0.0f && left > U' ' && right > U' ')
    {
        // Fonts without a kern table keep their pairs in GPOS, which the shaper applies to whole
        // strings only: measure the pair between two neutral letters so that the glyphs' own
        // overhangs cancel out.
        const int pair = font->Width(Utf8({U'H', left, right, U'H'}));
        const int leftAlone = font->Width(Utf8({U'H', left, U'H'}));
        const int rightAlone = font->Width(Utf8({U'H', right, U'H'}));
        const int frame = font->Width(Utf8({U'H', U'H'}));
        // With H 20, left 18, right 17 and a pair of -2, the widths are 73, 58, 57 and 40: 73 - 58
        // - 57 + 40 = -2.
        kerning = static_cast<float>(pair - leftAlone - rightAlone + frame);
        // A sane pair moves glyphs by less than a glyph: anything else is a measuring artefact.
        if (std::abs(kerning) > static_cast<float>(size))
        {
            kerning = 0.0f;
        }
    }
    // Zeros are stored as well, which spares unadjusted pairs the four measurements next time.
    font->kerning[key] = kerning;
    return kerning;
}

bool SdlGlyphSource::Render(int face, int size, char32_t codepoint, GlyphBitmap& out)
{
    // Cleared first, so that every early return leaves the empty bitmap the interface promises.
    out = {};
    Font* font = Open(face, size);
    if (font == nullptr)
    {
        return false;
    }
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(font->font, static_cast<Uint32>(codepoint), &minX, &maxX, &minY, &maxY, &advance) != 0)
    {
        return false;
    }
    // Drawn in opaque white, so the alpha channel alone carries the coverage.
    SDL_Surface* surface =
        TTF_RenderGlyph32_Blended(font->font, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr)
    {
        return false;
    }
    if (SDL_MUSTLOCK(surface))
    {
        SDL_LockSurface(surface);
    }
    // The surface is a whole line cell: trim it to the glyph's ink.
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    // The box starts inside out; a cell without ink, such as a space, leaves it so and the result
    // is false.
    int left = surface->w;
    int top = surface->h;
    int right = -1;
    int bottom = -1;
    const auto alphaAt = [&](int x, int y) {
        Uint32 pixel = 0;
        std::memcpy(&pixel, pixels + static_cast<ptrdiff_t>(y) * surface->pitch + static_cast<ptrdiff_t>(x) * 4, 4);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        Uint8 a = 0;
        SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
        return a;
    };
    for (int y = 0; y < surface->h; y++)
    {
        for (int x = 0; x < surface->w; x++)
        {
            if (alphaAt(x, y) > 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    bool any = right >= left && bottom >= top && surface->format->BytesPerPixel == 4;
    if (any)
    {
        // Both edges are inclusive: ink in columns 3 to 10 is 8 wide.
        out.width = right - left + 1;
        out.height = bottom - top + 1;
        // A glyph reaching left of the pen has its cell start at minX: with minX -2 and ink from
        // column 0, `left` is -2.
        out.left = std::min(minX, 0) + left;
        // The baseline lies one ascent below the cell's top: ink from row 8 with an ascent of 30
        // gives -22.
        out.top = top - TTF_FontAscent(font->font);
        out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
        for (int y = 0; y < out.height; y++)
        {
            for (int x = 0; x < out.width; x++)
            {
                out.coverage[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
                    alphaAt(left + x, top + y);
            }
        }
    }
    if (SDL_MUSTLOCK(surface))
    {
        SDL_UnlockSurface(surface);
    }
    // The surface belongs to this method, so a return added after the rendering must free it too.
    SDL_FreeSurface(surface);
    return any;
}

} // namespace Platform::Text
