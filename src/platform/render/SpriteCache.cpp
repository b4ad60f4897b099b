/*
 * Finds sprite files by key, reads their size from the file header, and makes, keeps and frees the
 * textures they are drawn with. The first look-up that needs it scans the assets folder into
 * _files; EntryOf then turns a key into an entry holding the sprite and its rasters, and Texture
 * picks or makes the raster for a scale. EndFrame advances the frame count that Texture stamps on
 * rasters and sweeps those left unused. Entries stay until the cache goes and just their rasters
 * are dropped, which lets _recent and callers hold pointers to them.
 */
#include "platform/render/SpriteCache.h"

#include "platform/core/LogSink.h"
#include "platform/render/ISpriteLoader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Platform::Render {

namespace {
constexpr std::string_view kLogClass = "SpriteCache";
constexpr float kMaxHeaderSide = 16384.0f;
constexpr size_t kMaxSvgHeader = size_t{64} * 1024;

// Reads up to eight numbers parted by blanks or commas and stops at the first text that is not
// one, so 100px gives just 100. The limit lies above the four that callers want at most, so a list
// that is too long shows in its count.
std::vector<float> Numbers(std::string_view text)
{
    std::vector<float> numbers;
    size_t i = 0;
    while (i < text.size() && numbers.size() < 8)
    {
        while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\t' || text[i] == '\n'))
        {
            i++;
        }
        if (i >= text.size())
        {
            break;
        }
        float value = 0.0f;
        auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        if (error != std::errc() || !std::isfinite(value))
        {
            break;
        }
        numbers.push_back(value);
        i = static_cast<size_t>(end - text.data());
    }
    return numbers;
}

/// The value of `name="..."` inside an element's tag, empty when absent.
std::string_view Attribute(std::string_view tag, std::string_view name)
{
    size_t from = 0;
    while (true)
    {
        const size_t at = tag.find(name, from);
        if (at == std::string_view::npos)
        {
            return {};
        }
        from = at + name.size();
        // A hit counts when it follows a blank and an equals sign comes next, so width is not
        // taken from stroke-width; otherwise the search goes on behind that hit.
        const bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t');
        size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ')
        {
            i++;
        }
        if (!startsWord || i >= tag.size() || tag[i] != '=')
        {
            continue;
        }
        i++;
        while (i < tag.size() && tag[i] == ' ')
        {
            i++;
        }
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
        {
            return {};
        }
        const char quote = tag[i];
        const size_t close = tag.find(quote, i + 1);
        if (close == std::string_view::npos)
        {
            return {};
        }
        return tag.substr(i + 1, close - i - 1);
    }
}

bool ValidSide(float side)
{
    return side > 0.0f && side <= kMaxHeaderSide;
}

bool ReadSvgHeader(const std::filesystem::path& file, Sprite& sprite)
{
    std::ifstream in(file, std::ios::binary);
    std::string text(kMaxSvgHeader, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    const size_t open = text.find("<svg");
    if (open == std::string::npos)
    {
        return false;
    }
    const size_t close = text.find('>', open);
    if (close == std::string::npos)
    {
        return false;
    }
    // The tag and the attribute values are views into text, which must stay unchanged until the
    // last of them is parsed.
    const std::string_view tag = std::string_view(text).substr(open, close - open);
    std::vector<float> box = Numbers(Attribute(tag, "viewBox"));
    Vector2 size;
    if (box.size() == 4)
    {
        size = {box[2], box[3]};
    }
    else
    {
        std::vector<float> w = Numbers(Attribute(tag, "width"));
        std::vector<float> h = Numbers(Attribute(tag, "height"));
        if (w.empty() || h.empty())
        {
            return false;
        }
        size = {w[0], h[0]};
    }
    if (!ValidSide(size.x) || !ValidSide(size.y))
    {
        return false;
    }
    // The sprite is written from here on, so a file refused above leaves it as it was. An option
    // with a wrong count of numbers keeps the value the sprite already had.
    sprite.size = size;
    sprite.isVector = true;
    if (std::vector<float> ppu = Numbers(Attribute(tag, "data-ppu")); ppu.size() == 1 && ppu[0] > 0.0f)
    {
        sprite.pixelsPerUnit = ppu[0];
    }
    if (std::vector<float> pivot = Numbers(Attribute(tag, "data-pivot")); pivot.size() == 2)
    {
        sprite.pivot = {pivot[0], pivot[1]};
    }
    if (std::vector<float> border = Numbers(Attribute(tag, "data-border")); border.size() == 4)
    {
        // No border is wider than its side: at 200 x 100, a bottom border of 150 becomes 100.
        // std::clamp needs an upper bound not below zero, which ValidSide has ensured.
        const auto clampBorder = [](float value, float side) {
            return std::clamp(value, 0.0f, side);
        };
        sprite.border = {
            clampBorder(border[0], size.x),
            clampBorder(border[1], size.y),
            clampBorder(border[2], size.x),
            clampBorder(border[3], size.y)};
    }
    return true;
}

bool ReadPngHeader(const std::filesystem::path& file, Sprite& sprite)
{
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size()); // NOLINT: byte view of the file
    if (in.gcount() != static_cast<std::streamsize>(header.size()))
    {
        return false;
    }
    static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), header.begin()) || header[12] != 'I' || header[13] != 'H'
        || header[14] != 'D' || header[15] != 'R')
    {
        return false;
    }
    // Joins four bytes, highest first: 0, 0, 1, 44 gives 300. The casts come before the shifts so
    // that a byte of 128 or more is not shifted into the sign of an int.
    const auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(header[at]) << 24) | (static_cast<uint32_t>(header[at + 1]) << 16)
            | (static_cast<uint32_t>(header[at + 2]) << 8) | header[at + 3];
    };
    const float w = static_cast<float>(be32(16));
    const float h = static_cast<float>(be32(20));
    if (!ValidSide(w) || !ValidSide(h))
    {
        return false;
    }
    sprite.size = {w, h};
    sprite.isVector = false;
    return true;
}

std::string Lower(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for most negative values,
    // which a plain char can hold for non-ASCII text.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

/// Rounds a scale up to the next quarter octave.
float BucketScale(float scale)
{
    if (!(scale > 0.0f) || !std::isfinite(scale))
    {
        return 1.0f;
    }
    // Works in quarter steps of the base-2 logarithm: scale 1.1 is 0.55 steps, rounded up to 1,
    // giving about 1.19. The small subtraction keeps a scale that lies on a step, such as 2, from
    // being pushed to the next one by float error.
    const float steps = std::ceil(std::log2(scale) * 4.0f - 1e-3f);
    return std::exp2(steps / 4.0f);
}
} // namespace

namespace {
// Shared by all caches; it starts at 1 and counts up, so a holder can use 0 for "not looked up
// yet".
uint64_t s_generation = 1;
}

SpriteCache::SpriteCache(std::filesystem::path assetsDir, ISpriteLoader* loader)
    : _assetsDir(std::move(assetsDir))
    , _loader(loader)
{
    s_generation++;
}

SpriteCache::~SpriteCache()
{
    s_generation++;
}

uint64_t SpriteCache::Generation()
{
    return s_generation;
}

bool SpriteCache::ReadHeader(const std::filesystem::path& file, Sprite& sprite)
{
    const std::string extension = Lower(file.extension().string());
    if (extension == ".svg")
    {
        return ReadSvgHeader(file, sprite);
    }
    if (extension == ".png")
    {
        return ReadPngHeader(file, sprite);
    }
    return false;
}

void SpriteCache::ScanIfNeeded()
{
    if (_scanned)
    {
        return;
    }
    // Set before the scan, so a missing folder is not tried again and files added later are not
    // seen.
    _scanned = true;
    std::error_code ec;
    if (_assetsDir.empty() || !std::filesystem::is_directory(_assetsDir, ec))
    {
        return;
    }
    std::vector<std::filesystem::path> found;
    for (auto it = std::filesystem::recursive_directory_iterator(_assetsDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec))
    {
        if (!it->is_regular_file(ec))
        {
            continue;
        }
        const std::string extension = Lower(it->path().extension().string());
        if (extension == ".svg" || extension == ".png")
        {
            found.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting fixes which file wins a shared key, as emplace keeps
    // the first: star.png comes before star.svg in the same folder.
    std::sort(found.begin(), found.end());
    for (const auto& path : found)
    {
        const std::string key = path.stem().string();
        auto [at, inserted] = _files.emplace(key, path);
        if (!inserted)
        {
            LogLine(
                ELogLevel::Error,
                kLogClass,
                "Sprite '" + key + "' is in two files; keeping " + at->second.string() + ", ignoring " + path.string());
        }
    }
}

bool SpriteCache::Has(std::string_view key)
{
    // Goes by file names alone: a key can be present here and still give null from Find when its
    // header cannot be read.
    ScanIfNeeded();
    return _files.find(key) != _files.end();
}

std::vector<std::string> SpriteCache::Keys()
{
    ScanIfNeeded();
    std::vector<std::string> keys;
    keys.reserve(_files.size());
    for (const auto& [key, path] : _files)
    {
        keys.push_back(key);
    }
    return keys;
}

const Sprite* SpriteCache::Find(std::string_view key)
{
    const Entry* entry = EntryOf(key);
    return entry != nullptr ? entry->sprite.get() : nullptr;
}

SpriteCache::Entry* SpriteCache::EntryOf(std::string_view key)
{
    Recent& recent = _recent[((reinterpret_cast<uintptr_t>(key.data()) >> 3) ^ key.size()) % _recent.size()];
    if (recent.entry != nullptr && recent.key == key)
    {
        return recent.entry;
    }
    if (auto it = _sprites.find(key); it != _sprites.end())
    {
        recent = {it->first, &it->second};
        return recent.entry;
    }
    ScanIfNeeded();
    auto file = _files.find(key);
    auto sprite = std::make_unique<Sprite>();
    // A failed look-up is not stored as an entry, so a later call tries the key again;
    // _missingLogged keeps the log to one line for it.
    if (file == _files.end() || !ReadHeader(file->second, *sprite))
    {
        if (_missingLogged.insert(std::string(key)).second)
        {
            LogLine(
                ELogLevel::Error,
                kLogClass,
                file == _files.end() ? "No sprite file for '" + std::string(key) + "'"
                                     : "Sprite file " + file->second.string() + " has no readable size");
        }
        return nullptr;
    }
    sprite->SetName(std::string(key));
    sprite->file = file->second;
    Entry entry;
    entry.sprite = std::move(sprite);
    // Growing the table does not move its entries, so the pointer stays good. The entry gets its
    // slot in _recent at the next look-up.
    return &_sprites.emplace(std::string(key), std::move(entry)).first->second;
}

// Frees the textures through the device that made them, so that device must still be alive. The
// sprites and _device stay, and later Texture calls make the rasters anew.
void SpriteCache::ForgetDevice()
{
    if (_device != nullptr)
    {
        for (const auto& [name, entry] : _sprites)
        {
            for (const Raster& raster : entry.rasters)
            {
                _device->DestroyTexture(raster.texture.id);
            }
        }
    }
    DropRasters();
}

void SpriteCache::DropRasters()
{
    for (auto& [name, entry] : _sprites)
    {
        entry.rasters.clear();
    }
}

void SpriteCache::Clear()
{
    ForgetDevice();
}

void SpriteCache::EndFrame()
{
    // The loading scene's pictures go within a few seconds of the tower's start, not only after
    // the whole period they were last drawn in and the next.
    if (++_frame % kSweepEvery != 0)
    {
        return;
    }
    for (auto& [name, entry] : _sprites)
    {
        std::erase_if(entry.rasters, [this](const Raster& raster) {
            // The age is in drawn frames and is looked at every 30: a raster of more than 64 x 64
            // texels last drawn at frame 10 is 80 old at frame 90 and stays, then 110 old at 120
            // and goes.
            if (_frame - raster.lastUsed < static_cast<uint64_t>(KeepFrames({raster.w, raster.h})))
            {
                return false;
            }
            // Id 0 marks a raster whose texture could not be made, so there is nothing to free.
            if (_device != nullptr && raster.texture.id != 0)
            {
                _device->DestroyTexture(raster.texture.id);
            }
            return true;
        });
    }
}

void SpriteCache::SetLoader(ISpriteLoader* loader)
{
    ForgetDevice();
    _loader = loader;
}

SpriteTexture SpriteCache::Texture(IRenderDevice& device, std::string_view key, float scale, bool silhouette)
{
    if (&device != _device)
    {
        // Textures belong to the device that made them; the old device may be gone already.
        DropRasters();
        _device = &device;
    }
    Entry* entry = EntryOf(key);
    if (entry == nullptr)
    {
        return {};
    }
    const Sprite* sprite = entry->sprite.get();
    // Most sprites are drawn at one scale frame after frame: its size is worked out once.
    if (scale != entry->lastScale)
    {
        entry->lastScale = scale;
        entry->lastSize = RasterSize(*sprite, scale);
    }
    const SizeI asked = entry->lastSize;
    int w = asked.w;
    int h = asked.h;
    for (Raster& raster : entry->rasters)
    {
        if (raster.w == w && raster.h == h && raster.silhouette == silhouette)
        {
            raster.lastUsed = _frame;
            return raster.texture;
        }
    }
    // A bitmap decodes at its own size whatever was asked; the asked size still finds it.
    Raster& made = entry->rasters.emplace_back(Raster{w, h, silhouette, {}, _frame});
    // The raster is already in the list, so when loading or creating fails an empty one stays
    // there. Later draws then get the empty texture at once, without reading the file or logging
    // every frame, until EndFrame drops it for lack of use.
    std::vector<uint32_t> pixels;
    SpriteTexture texture;
    if (_loader != nullptr)
    {
        SizeI loaded = asked;
        if (!Load(key, *sprite, loaded, pixels))
        {
            return texture;
        }
        w = loaded.w;
        h = loaded.h;
        if (silhouette)
        {
            for (uint32_t& pixel : pixels)
            {
                // Sets the upper three bytes and leaves the lowest, the alpha: 0x20406080 becomes
                // 0xFFFFFF80.
                pixel |= 0xFFFFFF00u;
            }
        }
    }
    texture.id = device.CreateTexture(w, h, pixels.empty() ? nullptr : pixels.data());
    texture.size = {w, h};
    if (texture.id == 0)
    {
        texture.size = {};
    }
    _texturesMade++;
    // This reference points into the vector, so nothing between the insertion and this line may
    // add another raster to the entry.
    made.texture = texture;
    return texture;
}

SizeI SpriteCache::RasterSize(const Sprite& sprite, float scale)
{
    if (!sprite.isVector)
    {
        return {static_cast<int>(sprite.size.x), static_cast<int>(sprite.size.y)};
    }
    // A 100 x 50 vector sprite at scale 1.1 is made at about 1.19, so 119 x 60. Each side is held
    // between 1 and kMaxTextureSide on its own.
    const float bucket = BucketScale(scale);
    return {
        std::clamp(static_cast<int>(std::ceil(sprite.size.x * bucket - 1e-3f)), 1, kMaxTextureSide),
        std::clamp(static_cast<int>(std::ceil(sprite.size.y * bucket - 1e-3f)), 1, kMaxTextureSide)};
}

bool SpriteCache::Load(std::string_view key, const Sprite& sprite, SizeI& size, std::vector<uint32_t>& texels)
{
    // The loader is used without a null test, so callers test it first. It may change the size;
    // the sides must be in range and the texel count must match them, as the texels are handed on
    // with just that size.
    if (!_loader->Load(sprite.file, size.w, size.h, texels) || size.w <= 0 || size.h <= 0 || size.w > kMaxTextureSide
        || size.h > kMaxTextureSide || texels.size() != static_cast<size_t>(size.w) * static_cast<size_t>(size.h))
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot draw sprite '" + std::string(key) + "'");
        return false;
    }
    return true;
}

bool SpriteCache::Texels(std::string_view key, float scale, SizeI& size, std::vector<uint32_t>& texels)
{
    const Sprite* sprite = Find(key);
    if (sprite == nullptr || _loader == nullptr)
    {
        return false;
    }
    size = RasterSize(*sprite, scale);
    return Load(key, *sprite, size, texels);
}

} // namespace Platform::Render
