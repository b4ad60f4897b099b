#pragma once

#include "platform/render/IRenderDevice.h"
#include "platform/render/Sprite.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform::Render {

class ISpriteLoader;

/// A texture of a sprite as drawn: its id and its size in texels.
struct SpriteTexture
{
    TextureId id = 0;
    SizeI size;

    explicit operator bool() const { return id != 0; }
};

/// The sprites under the assets folder and their textures. A vector sprite is rasterised once
/// per needed size (sizes are rounded up to steps of a quarter octave, so that a scale animation
/// does not rasterise every frame) and kept; a bitmap is decoded once. Without a loader (headless)
/// textures are made without pixels. A texture that no draw asked for over `KeepFrames` drawn
/// frames is freed (looked for every `kSweepEvery` frames), so the pictures of a closed screen or
/// of the loading scene do not stay in memory. Main thread only.
class SpriteCache final
{
public:
    /// Rasterised sides are kept at or below this many pixels.
    static constexpr int kMaxTextureSide = 4096;
    /// Drawn frames a small texture stays unused before it is freed (five seconds at 60 frames a
    /// second): a sparkle that comes back every few seconds keeps its sizes.
    static constexpr int kSweepFrames = 300;
    /// Drawn frames a large texture stays unused before it is freed (a second and a half). The
    /// start's pan over the tower draws every floor once; until those floors' tanks go, the pages
    /// cannot compact and every frame draws from two of them.
    static constexpr int kSweepLargeFrames = 90;
    /// Texels above which a texture counts as large.
    static constexpr int kLargeTexels = 64 * 64;
    /// Drawn frames between two looks for unused textures.
    static constexpr int kSweepEvery = 30;

    /// Drawn frames a texture of that size stays unused before it is freed.
    static constexpr int KeepFrames(SizeI size)
    {
        return static_cast<int64_t>(size.w) * size.h > kLargeTexels ? kSweepLargeFrames : kSweepFrames;
    }

    SpriteCache(std::filesystem::path assetsDir, ISpriteLoader* loader);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// The sprite of that key; null (logged once per key) when no file has it.
    const Sprite* Find(std::string_view key);
    /// Whether a file has that key (no log).
    bool Has(std::string_view key);
    /// Every sprite key, sorted.
    std::vector<std::string> Keys();

    /// The texture of a sprite drawn at `scale` window pixels per reference pixel; a
    /// `silhouette` is the same shape in plain white (for flashes). Empty for an unknown key or
    /// a file that cannot be read.
    SpriteTexture Texture(IRenderDevice& device, std::string_view key, float scale, bool silhouette = false);

    /// The texels `Texture` makes for a sprite at `scale` (not the silhouette), read again from its
    /// file, in the device's layout: for composing a drawing of the sprite into another texture.
    /// False for an unknown key, an unreadable file or without a loader.
    bool Texels(std::string_view key, float scale, SizeI& size, std::vector<uint32_t>& texels);

    /// Frees every texture (they are made again on demand).
    void Clear();

    /// Counts a drawn frame; every `kSweepEvery` frames, frees the textures not asked for during
    /// the last `KeepFrames` of their size.
    void EndFrame();

    /// How many textures were made since the start (rasterisations and decodes).
    int TexturesMade() const { return _texturesMade; }

    /// Replaces the loader (tests).
    void SetLoader(ISpriteLoader* loader);

    /// Moves whenever a sprite cache is made or goes, so that whoever keeps a sprite found
    /// through the current pipeline knows when to look it up again (never 0).
    static uint64_t Generation();

    /// Reads a sprite's size and options from the start of its file. False for a file that is
    /// not a readable SVG or PNG.
    static bool ReadHeader(const std::filesystem::path& file, Sprite& sprite);

private:
    void ScanIfNeeded();
    /// The size a sprite is rasterised at for `scale` (a bitmap's own).
    static SizeI RasterSize(const Sprite& sprite, float scale);
    /// Decodes or rasterises a sprite at `size` (a bitmap may answer its own); false, logged, when
    /// it cannot.
    bool Load(std::string_view key, const Sprite& sprite, SizeI& size, std::vector<uint32_t>& texels);
    void ForgetDevice();

    std::filesystem::path _assetsDir;
    ISpriteLoader* _loader;
    bool _scanned = false;
    std::map<std::string, std::filesystem::path, std::less<>> _files;

    /// Found by a string view without making a string.
    struct KeyHash
    {
        using is_transparent = void;

        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    /// One raster of a sprite: its size in texels and whether it is the white silhouette.
    struct Raster
    {
        int w = 0;
        int h = 0;
        bool silhouette = false;
        SpriteTexture texture;
        /// The drawn frame in which a draw last asked for it.
        uint64_t lastUsed = 0;
    };

    /// A sprite with its rasters, found by one lookup of its key for every drawn sprite.
    struct Entry
    {
        std::unique_ptr<Sprite> sprite;
        std::vector<Raster> rasters;
        /// The scale last asked for and the raster size it comes to.
        float lastScale = -1.0f;
        SizeI lastSize;
    };

    /// The sprite of that key, read from its file the first time; null (logged once) when none.
    Entry* EntryOf(std::string_view key);
    /// Forgets every raster without freeing its texture.
    void DropRasters();

    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> _sprites;

    /// Entries found lately, in slots chosen by where the key's text lies: every frame's drawing
    /// asks for the same keys, held in the same strings, so most are found here without hashing
    /// the key or visiting the table (entries stay where they are until the cache goes; a slot
    /// holds the entry's own key, so another text at the same place is never taken for it).
    struct Recent
    {
        std::string_view key;
        Entry* entry = nullptr;
    };

    std::array<Recent, 128> _recent{};
    std::set<std::string, std::less<>> _missingLogged;
    IRenderDevice* _device = nullptr;
    int _texturesMade = 0;
    uint64_t _frame = 0;
};

} // namespace Platform::Render
