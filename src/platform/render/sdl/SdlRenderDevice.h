#pragma once

#include "platform/render/AtlasPacker.h"
#include "platform/render/IRenderDevice.h"
#include "platform/render/TextureSlots.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct SDL_FPoint;
struct SDL_Color;
struct SDL_Vertex;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Platform::Render {

/// The render device over an SDL renderer: the window's accelerated renderer, or the software
/// renderer on a fixed ARGB8888 surface, whose pixels are the same from run to run (pictures).
///
/// A packing device keeps every texture up to a third of a page on shared pages (large textures
/// with a block of white texels that flat drawings use), so that a frame of sprites, texts and
/// flat rectangles reaches SDL as runs of quads on one texture, which it hands to the driver as
/// one draw call each. A texture on a page is ringed by copies of its own edge texels (except
/// where it meets the page's edge, which repeats them by itself), so that nothing of its
/// neighbours shows at its edges, however it is sampled.
///
/// On an accelerated renderer the device gathers the quads and triangles of each run itself and
/// hands SDL one call of triangles per run, which SDL passes to the driver as it did the run of
/// copies: the per-copy work in SDL (checks, rectangles, a command each) was a tenth of the
/// window's frame. The software renderer draws copies and triangles differently, so it keeps
/// its copies (pictures).
///
/// A software GL driver clears every texture it makes, so a page costs its whole size in memory
/// whatever it holds. Once enough has been freed that the textures left would fit on fewer
/// pages, `Compact` moves them onto fresh pages by drawing and drops the old ones (a start
/// leaves many textures it soon frees). Textures keep their ids when they move.
class SdlRenderDevice final : public IRenderDevice
{
public:
    /// Size of a page of packed textures (less where the renderer cannot make one that large):
    /// wide enough for a page of the glyph atlas.
    static constexpr int kPageWidth = 2048;
    static constexpr int kPageHeight = 1024;

    /// Draws with a renderer the caller owns and keeps alive longer than the device. Quads are
    /// gathered into runs when the device packs and the renderer is not the software one, or as
    /// `gather` says.
    explicit SdlRenderDevice(
        SDL_Renderer* renderer, bool packTextures = true, std::optional<bool> gather = std::nullopt);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    /// A software renderer on its own ARGB8888 surface (1080 x 1920 for pictures); null (logged)
    /// when it cannot be made. It does not pack: each texture stays its own SDL texture.
    static std::unique_ptr<SdlRenderDevice>
    CreateSoftware(int w = 1080, int h = 1920, bool packTextures = false, bool gather = false);

    TextureId CreateTexture(int w, int h, const uint32_t* rgba) override;
    void UpdateTexture(TextureId id, const uint32_t* rgba) override;
    void DestroyTexture(TextureId id) override;
    SizeI TextureSize(TextureId id) const override;

    void DrawQuad(const Quad& quad) override;
    void DrawGeometry(
        TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices, EBlendMode blend) override;

    void PushClipRect(RectI rect) override;
    void PopClipRect() override;

    void Clear(Color color) override;
    void Present() override;
    SizeI OutputSize() const override;
    PixelBuffer ReadPixels() const override;

    SDL_Renderer* Native() const { return _renderer; }

    /// The SDL texture a texture's texels sit in (a page's when packed); null for an unknown id.
    SDL_Texture* NativeTexture(TextureId id) const;

    /// How many pages of packed textures there are.
    size_t PageCount() const { return _pages.size(); }

    /// How many gathered runs of quads went to SDL since the device was made.
    uint64_t RunsDrawn() const { return _runsDrawn; }

    /// Gives SDL no clip: for whoever else sets SDL's clip on the same renderer, so that the next
    /// clip asked for is given to SDL again.
    void ClearClip();

    /// Texels of every page together: the memory the pages take, four bytes each.
    int64_t PageTexels() const;

    /// Whether quads reach SDL gathered into runs.
    bool Gathers() const { return _gathers; }

    /// Where quads are gathered, the driver's work per vertex is what is left of their cost.
    bool PrefersComposedQuads() const override { return _gathers; }

    /// Moves the packed textures onto as few pages as they fit on, when that frees a page;
    /// true when it did. `Present` calls it now and then once textures were destroyed.
    bool Compact();

private:
    /// What was last set on an SDL texture, so that an unchanged colour or blend is not set again.
    struct TextureState
    {
        uint32_t mod = 0xFFFFFFFFu;
        EBlendMode blend = EBlendMode::Alpha;
    };

    struct Page
    {
        SDL_Texture* texture = nullptr;
        /// Places rings of textures, its origin one texel above and left of the page's.
        AtlasPacker packer{0, 0};
        SizeI size;
        /// White texels for flat drawings, with white texels around them.
        RectI white;
        TextureState state;
    };

    struct TextureEntry
    {
        /// Its own texture, or its page's.
        SDL_Texture* texture = nullptr;
        SizeI size;
        /// Where its texels sit in `texture` (the whole texture when it has its own).
        RectI region;
        /// Index in `_pages`, -1 when it has its own texture.
        int page = -1;
        TextureState state;
    };

    /// The run of triangles gathered for one SDL texture and blend, not yet handed to SDL.
    struct Run
    {
        SDL_Texture* texture = nullptr;
        TextureState* state = nullptr;
        EBlendMode blend = EBlendMode::Alpha;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    /// Hands the gathered run to SDL. Called before anything that changes what is drawn from or
    /// how (a clip, a texture's texels, a page, the target) and before presenting or reading.
    void Flush() const;
    /// Makes the run the one of `texture` and `blend`, handing the one before to SDL.
    void Join(SDL_Texture* texture, TextureState& state, EBlendMode blend);
    /// Adds a quad to the run: four corners clockwise from the top-left and their texture
    /// coordinates in the SDL texture.
    void Gather(const SDL_FPoint* corners, const SDL_FPoint* uvs, const SDL_Color& color);
    /// Gathers a textured quad: `src` in the texels of `texture`, which is `textureSize` large.
    void GatherQuad(
        SDL_Texture* texture, TextureState& state, SizeI textureSize, const SDL_Rect& src, const SDL_FRect& dst,
        const Quad& quad);
    void ApplyClip();
    /// A page with room for a `w` x `h` texture and its ring; false when none can be made.
    bool Place(int w, int h, int& page, RectI& region);
    /// A new page; -1 (logged) when it cannot be made.
    int AddPage();
    /// The texture of a page; null (logged) when it cannot be made.
    SDL_Texture* MakePageTexture();
    /// A blending RGBA texture, one that can be drawn onto when `target`; null when SDL cannot.
    SDL_Texture* NewTexture(int w, int h, bool target);
    /// Copies a packed texture's texels and ring from `from` to `to` (the render target).
    void CopyPacked(SDL_Texture* from, const RectI& region, const RectI& to);
    /// The page flat drawings take: the last one drawn from, so that they join its run.
    Page* FlatPage();
    /// Writes a packed texture's texels (`w` x `h` at `region`) and the ring of its edge texels.
    static void UploadPacked(SDL_Texture* page, SizeI pageSize, const RectI& region, const uint32_t* rgba);
    /// Frees what a texture held: its place on a page, or its own SDL texture.
    void Forget(const TextureEntry& entry);
    static void Modulate(SDL_Texture* texture, TextureState& state, Color color, EBlendMode blend);

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;
    bool _ownsRenderer = false;
    bool _packs = false;
    bool _gathers = false;
    mutable Run _run;
    /// The viewport's size in this frame, once a copy asked for it: copies wholly outside it are
    /// not drawn.
    SizeI _viewport;
    SizeI _pageSize{kPageWidth, kPageHeight};
    TextureSlots<TextureEntry> _textures;
    std::vector<Page> _pages;
    /// Whether pages can be drawn onto, which compacting them needs.
    bool _movable = false;
    /// Textures were destroyed since `Present` last considered a compaction.
    bool _freed = false;
    int _framesSinceCompact = 0;
    /// Texels the packed textures and their rings cover.
    int64_t _packedTexels = 0;

    /// The last textures that did not fit on fewer pages: how many pages, how many texels.
    struct Refused
    {
        size_t pages = 0;
        int64_t texels = 0;
    } _refused;

    int _lastPage = 0;
    std::vector<RectI> _clips;
    /// The clip SDL was last given, none when it clips nothing (or leaves the whole output);
    /// unknown until the first one.
    std::optional<RectI> _appliedClip;
    bool _clipApplied = false;
    mutable uint64_t _runsDrawn = 0;
};

} // namespace Platform::Render
