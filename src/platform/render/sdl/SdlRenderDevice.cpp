/*
 * Draws quads and triangles through an SDL renderer with as few draw calls as it can. Small
 * textures are packed onto shared pages, each with a ring of repeated edge texels and a white
 * block for flat colours, and neighbouring draws with the same SDL texture and blend are gathered
 * into one run. That run is drawn by Flush, which has to come before anything that changes what
 * the waiting quads depend on: clip, texture contents, or the life of a texture or page. Ids stay
 * the same when textures move, because Present may have the pages compacted between frames and the
 * entries then point at the new places.
 */
#include "platform/render/sdl/SdlRenderDevice.h"

#include "platform/core/LogSink.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <SDL.h>

namespace Platform::Render {

namespace {
constexpr std::string_view kLogClass = "SdlRenderDevice";
constexpr int kMaxTextureSide = 16384;
/// Rings of edge texels around a packed texture.
constexpr int kRing = 1;
/// The white block of a page.
constexpr int kWhiteSide = 4;
/// Frames between two looks at whether a compaction is worth it.
constexpr int kCompactFrames = 120;

SDL_BlendMode ToSdl(EBlendMode blend)
{
    return blend == EBlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color ToSdl(const Color& color)
{
    return {Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b), Color::ToByte(color.a)};
}

// Red goes in the top byte and alpha in the lowest, so opaque red is 0xFF0000FF. Compact takes the
// same layout apart again by shifts.
uint32_t Pack(SDL_Color c)
{
    return (static_cast<uint32_t>(c.r) << 24) | (static_cast<uint32_t>(c.g) << 16) | (static_cast<uint32_t>(c.b) << 8)
        | static_cast<uint32_t>(c.a);
}

SDL_Rect ToSdl(const RectI& rect)
{
    return {rect.x, rect.y, rect.w, rect.h};
}

/// The corners of a quad turned clockwise about its pivot, clockwise from the top-left.
std::array<Vector2, 4> TurnedCorners(const Quad& quad)
{
    const float radians = quad.rotation * 3.14159265358979f / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    const RectF& dst = quad.dst;
    const float px = dst.x + quad.pivot.x * dst.w;
    const float py = dst.y + quad.pivot.y * dst.h;
    const float xs[4] = {dst.x, dst.Right(), dst.Right(), dst.x};
    const float ys[4] = {dst.y, dst.y, dst.Bottom(), dst.Bottom()};
    std::array<Vector2, 4> corners;
    for (size_t i = 0; i < corners.size(); i++)
    {
        const float dx = xs[i] - px;
        const float dy = ys[i] - py;
        // With y growing downwards this turns clockwise: at 90 degrees a point one to the right of
        // the pivot ends up one below it.
        corners[i] = {px + dx * cs - dy * sn, py + dx * sn + dy * cs};
    }
    return corners;
}
} // namespace

// Settles once what this renderer can do: the page size is cut to its largest texture, and
// packing, moving and gathering are then switched on or off in that order, as each depends on the
// one before.
SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, bool packTextures, std::optional<bool> gather)
    : _renderer(renderer)
    , _packs(packTextures)
{
    SDL_RendererInfo info{};
    const bool known = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0;
    if (_packs && known)
    {
        // 0 is "no limit".
        if (info.max_texture_width > 0)
        {
            _pageSize.w = std::min(_pageSize.w, info.max_texture_width);
        }
        if (info.max_texture_height > 0)
        {
            _pageSize.h = std::min(_pageSize.h, info.max_texture_height);
        }
    }
    // Pages under 64 texels a side are not used at all, and every texture then gets an SDL texture
    // of its own.
    _packs = _packs && _pageSize.w >= 64 && _pageSize.h >= 64;
    // Compaction draws old pages onto new ones, so it needs a renderer that can draw onto
    // textures.
    _movable = _packs && SDL_RenderTargetSupported(renderer) == SDL_TRUE;
    // A renderer that tells nothing about itself is treated as a software one.
    const bool software = !known || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The caller's choice wins; without one, runs are gathered only when textures are packed and
    // the renderer is not a software one.
    _gathers = gather.value_or(_packs && !software);
}

SdlRenderDevice::~SdlRenderDevice()
{
    _textures.ForEach([](TextureId /*id*/, const TextureEntry& entry) {
        // A packed entry shares its page's texture, which is destroyed once with the page below;
        // only entries with their own texture are destroyed here.
        if (entry.page < 0)
        {
            SDL_DestroyTexture(entry.texture);
        }
    });
    for (Page& page : _pages)
    {
        SDL_DestroyTexture(page.texture);
    }
    // The renderer goes after the textures, since SDL destroys a renderer's remaining textures
    // with it, and before the surface it draws on.
    if (_ownsRenderer && _renderer != nullptr)
    {
        SDL_DestroyRenderer(_renderer);
    }
    if (_surface != nullptr)
    {
        SDL_FreeSurface(_surface);
    }
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateSoftware(int w, int h, bool packTextures, bool gather)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot make the drawing surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot make the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto device = std::make_unique<SdlRenderDevice>(renderer, packTextures, gather);
    // From here the device owns both the surface and the renderer, and its destructor frees them;
    // until now each failure had to free the surface itself.
    device->_surface = surface;
    device->_ownsRenderer = true;
    return device;
}

SDL_Texture* SdlRenderDevice::MakePageTexture()
{
    // Pages are drawn onto when they are compacted. SDL's OpenGL renderer keeps one framebuffer
    // per texture size, holding the last texture drawn onto; with every page one size, that is
    // always a page in use, never one already destroyed.
    SDL_Texture* texture = NewTexture(_pageSize.w, _pageSize.h, _movable);
    if (texture == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot make a texture page: ") + SDL_GetError());
    }
    return texture;
}

int SdlRenderDevice::AddPage()
{
    // A waiting run points at the state inside a page, and adding to the vector below can move the
    // pages in memory, so the run is drawn first.
    Flush();
    Page page;
    page.texture = MakePageTexture();
    page.size = _pageSize;
    if (page.texture == nullptr)
    {
        return -1;
    }
    // The packer's area is larger than the page by a ring on each side, so outer rings may hang
    // over the page's edge. On a page 1024 wide it is 1026, and a texture 1024 wide still fits
    // with its rings.
    page.packer = AtlasPacker(_pageSize.w + 2 * kRing, _pageSize.h + 2 * kRing);
    const std::optional<RectI> slot = page.packer.Allocate(kWhiteSide + 2 * kRing, kWhiteSide + 2 * kRing);
    // The slot's corner is used directly as the place of the texels: a slot at 0 has its ring at
    // -1, off the page. The block is asked for while the page is empty and takes 6 by 6 of it.
    page.white = {slot->x, slot->y, kWhiteSide, kWhiteSide};
    const std::vector<uint32_t> white(static_cast<size_t>(kWhiteSide) * kWhiteSide, 0xFFFFFFFFu);
    UploadPacked(page.texture, page.size, page.white, white.data());
    _pages.push_back(std::move(page));
    return static_cast<int>(_pages.size()) - 1;
}

// Draws one texture with its ring onto the current render target. The caller has to set that
// target first and put the source page on no blending and a white tint, or the texels would arrive
// changed.
void SdlRenderDevice::CopyPacked(SDL_Texture* from, const RectI& region, const RectI& to)
{
    // The texels, then the ring from the texture's own edge texels (on the old page a ring
    // that met the page's edge was left to the page's clamping).
    const int w = region.w;
    const int h = region.h;
    const int right = w - 1;
    const int bottom = h - 1;

    struct Part
    {
        int sx, sy, sw, sh, dx, dy;
    };

    // One copy of the whole, four of the edges and four of the corners. For a texture 10 wide,
    // column 9 is copied once more to column 10, just outside it.
    const Part parts[] = {
        {0, 0, w, h, 0, 0},
        {0, 0, 1, h, -kRing, 0},
        {right, 0, 1, h, w, 0},
        {0, 0, w, 1, 0, -kRing},
        {0, bottom, w, 1, 0, h},
        {0, 0, 1, 1, -kRing, -kRing},
        {right, 0, 1, 1, w, -kRing},
        {0, bottom, 1, 1, -kRing, h},
        {right, bottom, 1, 1, w, h},
    };
    for (const Part& part : parts)
    {
        const SDL_Rect src{region.x + part.sx, region.y + part.sy, part.sw, part.sh};
        const SDL_Rect dst{to.x + part.dx, to.y + part.dy, part.sw, part.sh};
        SDL_RenderCopy(_renderer, from, &src, &dst);
    }
}

SDL_Texture* SdlRenderDevice::NewTexture(int w, int h, bool target)
{
    // SDL's OpenGL renderer makes a texture at once, leaving texturing off, but keeps believing
    // that the texture it last drew from is bound and on: the next quads from that texture,
    // queued before or after, would come out plain white. So what is queued is drawn first, and
    // an invisible drawing without a texture (a clear point) puts its bookkeeping right.
    Flush();
    SDL_RenderFlush(_renderer);
    // Only a target texture can be drawn onto; the static kind is filled through SDL_UpdateTexture
    // alone.
    SDL_Texture* texture = SDL_CreateTexture(
        _renderer, SDL_PIXELFORMAT_RGBA8888, target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture == nullptr)
    {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    // The renderer's colour and blend are read here and put back below, so making a texture leaves
    // no trace in the drawing state.
    SDL_GetRenderDrawColor(_renderer, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(_renderer, &blend);
    // With blending on, a point of alpha 0 leaves its pixel as it is; without blending it would
    // write a clear pixel over the frame.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    const SDL_Rect point{0, 0, 1, 1};
    SDL_RenderFillRect(_renderer, &point);
    SDL_SetRenderDrawColor(_renderer, r, g, b, a);
    SDL_SetRenderDrawBlendMode(_renderer, blend);
    return texture;
}

int64_t SdlRenderDevice::PageTexels() const
{
    int64_t texels = 0;
    for (const Page& page : _pages)
    {
        // Summed in 64 bits: a page of 16384 a side has 2^28 texels, so eight of them would
        // already overflow an int.
        texels += static_cast<int64_t>(page.size.w) * page.size.h;
    }
    return texels;
}

// Repacks the packed textures onto fewer pages, and returns true only when that was done. The
// layout is first worked out in packers alone, then copied onto new pages, and the entries are
// switched last, so that giving up on the way leaves the old pages in use.
bool SdlRenderDevice::Compact()
{
    // What nothing covers has to come to a page at least; and a set of textures that did not
    // fit on fewer pages is not tried again before it is smaller or spread over more pages.
    const int64_t pageTexels = static_cast<int64_t>(_pageSize.w) * _pageSize.h;
    // With three pages of 1024 by 1024, 3,145,728 texels in all, the packed textures may cover at
    // most 2,097,152 for this to go on.
    if (!_movable || _pages.size() < 2 || PageTexels() - _packedTexels < pageTexels
        || (_pages.size() <= _refused.pages && _packedTexels >= _refused.texels))
    {
        return false;
    }
    Flush();
    std::vector<TextureId> moving;
    _textures.ForEach([&](TextureId id, const TextureEntry& entry) {
        if (entry.page >= 0)
        {
            moving.push_back(id);
        }
    });
    // Tallest first, which leaves the fewest gaps under the top-down placement.
    std::sort(moving.begin(), moving.end(), [&](TextureId a, TextureId b) {
        const SizeI sa = _textures.Find(a)->size;
        const SizeI sb = _textures.Find(b)->size;
        // Equal sizes are ordered by id, so the same set of textures is laid out the same way each
        // time.
        return sa.h != sb.h ? sa.h > sb.h : (sa.w != sb.w ? sa.w > sb.w : a < b);
    });

    struct Planned
    {
        AtlasPacker packer{0, 0};
        RectI white;
    };

    std::vector<Planned> planned;
    const auto addPlanned = [&] {
        Planned page;
        page.packer = AtlasPacker(_pageSize.w + 2 * kRing, _pageSize.h + 2 * kRing);
        const std::optional<RectI> slot = page.packer.Allocate(kWhiteSide + 2 * kRing, kWhiteSide + 2 * kRing);
        page.white = {slot->x, slot->y, kWhiteSide, kWhiteSide};
        planned.push_back(std::move(page));
    };
    addPlanned();
    // Runs parallel to the moving ids: entry i holds the planned page and the region for texture
    // i.
    std::vector<std::pair<int, RectI>> places;
    places.reserve(moving.size());
    for (TextureId id : moving)
    {
        const SizeI size = _textures.Find(id)->size;
        std::optional<RectI> slot;
        size_t index = 0;
        // The index is raised once more after a slot is found, so the page is always index - 1: a
        // fit on page 0 leaves the loop with 1. The branch for a new page sets the index to match.
        for (; index < planned.size() && !slot; index++)
        {
            slot = planned[index].packer.Allocate(size.w + 2 * kRing, size.h + 2 * kRing);
        }
        if (!slot)
        {
            addPlanned();
            slot = planned.back().packer.Allocate(size.w + 2 * kRing, size.h + 2 * kRing);
            index = planned.size();
            if (!slot)
            {
                return false;
            }
        }
        places.emplace_back(static_cast<int>(index - 1), RectI{slot->x, slot->y, size.w, size.h});
    }
    if (planned.size() >= _pages.size())
    {
        // Remembered so that the same set is not planned again in vain; fewer texels or more pages
        // make it worth another try.
        _refused = {_pages.size(), _packedTexels};
        return false;
    }

    std::vector<Page> fresh;
    for (Planned& plan : planned)
    {
        Page page;
        page.texture = MakePageTexture();
        page.size = _pageSize;
        if (page.texture == nullptr)
        {
            // The old pages are still whole at this point, so only the new ones made so far have
            // to go.
            for (Page& made : fresh)
            {
                SDL_DestroyTexture(made.texture);
            }
            return false;
        }
        page.packer = std::move(plan.packer);
        page.white = plan.white;
        const std::vector<uint32_t> white(static_cast<size_t>(kWhiteSide) * kWhiteSide, 0xFFFFFFFFu);
        UploadPacked(page.texture, page.size, page.white, white.data());
        fresh.push_back(std::move(page));
    }
    for (Page& page : _pages)
    {
        // The copies have to carry over the texels unchanged, alpha included, so blending and tint
        // are switched off in SDL. The pages' recorded states are left alone, for putting these
        // settings back if a copy fails.
        SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(page.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(page.texture, 255);
    }
    bool copied = true;
    for (size_t target = 0; target < fresh.size() && copied; target++)
    {
        copied = SDL_SetRenderTarget(_renderer, fresh[target].texture) == 0;
        for (size_t i = 0; i < moving.size() && copied; i++)
        {
            // Each new page is the target once and takes all its textures in that turn, which
            // keeps target switches to one per page.
            if (places[i].first == static_cast<int>(target))
            {
                const TextureEntry& entry = *_textures.Find(moving[i]);
                CopyPacked(entry.texture, entry.region, places[i].second);
            }
        }
    }
    SDL_SetRenderTarget(_renderer, nullptr);
    ApplyClip();
    if (!copied)
    {
        // The old pages stay as they were.
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot draw onto a texture page: ") + SDL_GetError());
        for (Page& page : fresh)
        {
            SDL_DestroyTexture(page.texture);
        }
        for (Page& page : _pages)
        {
            // Modulate skips SDL calls when the recorded state already matches, so SDL's settings
            // have to be brought back in line with the record.
            const uint32_t mod = page.state.mod;
            SDL_SetTextureColorMod(
                page.texture,
                static_cast<Uint8>(mod >> 24),
                static_cast<Uint8>(mod >> 16),
                static_cast<Uint8>(mod >> 8));
            SDL_SetTextureAlphaMod(page.texture, static_cast<Uint8>(mod));
            SDL_SetTextureBlendMode(page.texture, ToSdl(page.state.blend));
        }
        return false;
    }
    for (size_t i = 0; i < moving.size(); i++)
    {
        // The ids stay valid, since only the entry behind each one changes. This comes before the
        // old pages are destroyed, so no entry is left pointing at a destroyed texture.
        TextureEntry& entry = *_textures.Find(moving[i]);
        entry.page = places[i].first;
        entry.region = places[i].second;
        entry.texture = fresh[static_cast<size_t>(entry.page)].texture;
    }
    for (Page& page : _pages)
    {
        SDL_DestroyTexture(page.texture);
    }
    _pages = std::move(fresh);
    // The old number may lie past the end of the shorter list of pages.
    _lastPage = 0;
    _refused = {};
    return true;
}

// Looks for room on the pages for a texture and its ring. False means the texture needs an SDL
// texture of its own; the page and region are written only on success.
bool SdlRenderDevice::Place(int w, int h, int& page, RectI& region)
{
    // Larger textures keep their own: a page that one of them fills is too dear for the few draw
    // calls it saves.
    const int64_t pageArea = static_cast<int64_t>(_pageSize.w) * _pageSize.h;
    // The limit is a third of the page's area. On a page of 1024 by 1024, 590 by 590 is still
    // packed (1,044,300 against 1,048,576) and 600 by 600 is not (1,080,000).
    if (!_packs || w > _pageSize.w || h > _pageSize.h || static_cast<int64_t>(w) * h * 3 > pageArea)
    {
        return false;
    }
    for (size_t i = 0; i <= _pages.size(); i++)
    {
        // The loop runs one step past the last page: that step adds a page and tries it at once.
        if (i == _pages.size() && AddPage() < 0)
        {
            return false;
        }
        // In the packer's places (one texel right and down of the page's) a ring's corner is
        // where the texture's own first texel sits on the page.
        if (std::optional<RectI> slot = _pages[i].packer.Allocate(w + 2 * kRing, h + 2 * kRing))
        {
            page = static_cast<int>(i);
            region = {slot->x, slot->y, w, h};
            // The ring is counted in, so a texture of 10 by 10 adds 144. Forget takes off the same
            // amount, and Compact relies on this sum.
            _packedTexels += static_cast<int64_t>(w + 2 * kRing) * (h + 2 * kRing);
            return true;
        }
    }
    return false;
}

// Builds the texels with their ring in a buffer and uploads them in one call. The region is the
// texture's own place, without the ring.
void SdlRenderDevice::UploadPacked(SDL_Texture* page, SizeI pageSize, const RectI& region, const uint32_t* rgba)
{
    const int w = region.w;
    const int h = region.h;
    const int ringW = w + 2 * kRing;
    const int ringH = h + 2 * kRing;
    // Starting from zeros means that a texture made without pixels wipes whatever an earlier one
    // left in that place.
    std::vector<uint32_t> texels(static_cast<size_t>(ringW) * static_cast<size_t>(ringH), 0u);
    if (rgba != nullptr)
    {
        for (int y = 0; y < ringH; y++)
        {
            // Rows outside the texture repeat its first or last row: for a height of 4 the six
            // ring rows take rows 0, 0, 1, 2, 3, 3.
            const int sy = std::clamp(y - kRing, 0, h - 1);
            const uint32_t* from = rgba + static_cast<size_t>(sy) * static_cast<size_t>(w);
            uint32_t* to = texels.data() + static_cast<size_t>(y) * static_cast<size_t>(ringW);
            std::copy(from, from + w, to + kRing);
            for (int i = 0; i < kRing; i++)
            {
                to[i] = from[0];
                to[kRing + w + i] = from[w - 1];
            }
        }
    }
    // Where the ring would reach past the page's edge, the page's own clamping repeats the edge.
    const RectI ring{region.x - kRing, region.y - kRing, ringW, ringH};
    const RectI onPage = ring.Intersect({0, 0, pageSize.w, pageSize.h});
    const SDL_Rect rect = ToSdl(onPage);
    // Skips the rows and columns that were cut off: for a region at 0,0 the ring starts at -1,-1,
    // so reading starts one row and one column in. The pitch stays that of the full ring, even
    // when fewer columns are sent.
    const uint32_t* first = texels.data() + static_cast<size_t>(onPage.y - ring.y) * static_cast<size_t>(ringW)
        + static_cast<size_t>(onPage.x - ring.x);
    SDL_UpdateTexture(page, &rect, first, ringW * 4);
}

// Gives 0 when the size is out of range, SDL makes no texture or the device is full. Null pixels
// give a fully transparent texture.
TextureId SdlRenderDevice::CreateTexture(int w, int h, const uint32_t* rgba)
{
    if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide)
    {
        return 0;
    }
    TextureEntry entry;
    entry.size = {w, h};
    if (Place(w, h, entry.page, entry.region))
    {
        const Page& page = _pages[static_cast<size_t>(entry.page)];
        entry.texture = page.texture;
        UploadPacked(page.texture, page.size, entry.region, rgba);
    }
    else
    {
        SDL_Texture* texture = NewTexture(w, h, false);
        if (texture == nullptr)
        {
            LogLine(ELogLevel::Error, kLogClass, std::string("Cannot make a texture: ") + SDL_GetError());
            return 0;
        }
        if (rgba != nullptr)
        {
            SDL_UpdateTexture(texture, nullptr, rgba, w * 4);
        }
        else
        {
            // SDL does not promise what a new texture holds, so it is cleared by hand.
            std::vector<uint32_t> clear(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
            SDL_UpdateTexture(texture, nullptr, clear.data(), w * 4);
        }
        entry.texture = texture;
        entry.region = {0, 0, w, h};
    }
    const TextureId id = _textures.Add(entry);
    if (id == 0)
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot make a texture: the device holds as many as it can");
        // No id leads to this entry, so its place on the page or its own texture is given back
        // here.
        Forget(entry);
    }
    return id;
}

void SdlRenderDevice::UpdateTexture(TextureId id, const uint32_t* rgba)
{
    const TextureEntry* entry = _textures.Find(id);
    if (entry == nullptr || rgba == nullptr)
    {
        return;
    }
    // Quads already asked for have to show the old pixels, so they are drawn before the upload.
    Flush();
    if (entry->page >= 0)
    {
        const Page& page = _pages[static_cast<size_t>(entry->page)];
        UploadPacked(page.texture, page.size, entry->region, rgba);
        return;
    }
    SDL_UpdateTexture(entry->texture, nullptr, rgba, entry->size.w * 4);
}

void SdlRenderDevice::DestroyTexture(TextureId id)
{
    const TextureEntry* entry = _textures.Find(id);
    if (entry == nullptr)
    {
        return;
    }
    Flush();
    // The entry is read while its slot still holds it: Remove resets the slot, and the page and
    // region would be lost.
    Forget(*entry);
    _textures.Remove(id);
}

void SdlRenderDevice::Forget(const TextureEntry& entry)
{
    if (entry.page >= 0)
    {
        const RectI& r = entry.region;
        // The region's corner is also the slot's corner in the packer, so only the width and
        // height grow by the ring.
        _pages[static_cast<size_t>(entry.page)].packer.Free({r.x, r.y, r.w + 2 * kRing, r.h + 2 * kRing});
        _packedTexels -= static_cast<int64_t>(r.w + 2 * kRing) * (r.h + 2 * kRing);
        // Lets Present consider a compaction; until something has been freed there is no new gap
        // to close.
        _freed = true;
    }
    else
    {
        SDL_DestroyTexture(entry.texture);
    }
}

SizeI SdlRenderDevice::TextureSize(TextureId id) const
{
    const TextureEntry* entry = _textures.Find(id);
    return entry == nullptr ? SizeI{} : entry->size;
}

// For a packed texture this is the whole page, and a compaction destroys it, so the pointer should
// not be kept past a Present.
SDL_Texture* SdlRenderDevice::NativeTexture(TextureId id) const
{
    const TextureEntry* entry = _textures.Find(id);
    return entry == nullptr ? nullptr : entry->texture;
}

// Picks the page whose white block flat shapes are drawn from. The page drawn from last is
// preferred, so a flat shape between two sprites of that page does not end their run.
SdlRenderDevice::Page* SdlRenderDevice::FlatPage()
{
    if (!_packs)
    {
        return nullptr;
    }
    if (_pages.empty() && AddPage() < 0)
    {
        // After one failure packing stays off, and callers that get null draw flat shapes without
        // a texture.
        _packs = false;
        return nullptr;
    }
    return &_pages[static_cast<size_t>(std::clamp(_lastPage, 0, static_cast<int>(_pages.size()) - 1))];
}

// Sets a texture's tint and blend, leaving out SDL calls that would change nothing. This works
// only while all changes go through here, so the state passed in has to be the one kept for that
// texture: the page's for packed textures.
void SdlRenderDevice::Modulate(SDL_Texture* texture, TextureState& state, Color color, EBlendMode blend)
{
    const SDL_Color c = ToSdl(color);
    const uint32_t mod = Pack(c);
    if (mod != state.mod)
    {
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        state.mod = mod;
    }
    if (blend != state.blend)
    {
        SDL_SetTextureBlendMode(texture, ToSdl(blend));
        state.blend = blend;
    }
}

// Draws the waiting run in one call and empties it; with nothing waiting it does nothing.
void SdlRenderDevice::Flush() const
{
    if (_run.indices.empty() || _run.state == nullptr)
    {
        return;
    }
    // Tints are the vertices' own; the texture's blend says how they meet the frame.
    Modulate(_run.texture, *_run.state, Color::White(), _run.blend);
    _runsDrawn++;
    SDL_RenderGeometry(
        _renderer,
        _run.texture,
        _run.vertices.data(),
        static_cast<int>(_run.vertices.size()),
        _run.indices.data(),
        static_cast<int>(_run.indices.size()));
    _run.vertices.clear();
    _run.indices.clear();
    // A texture destroyed after this may leave its address to the next one made.
    _run.texture = nullptr;
    _run.state = nullptr;
}

// Goes on with the current run or starts another. Draws from textures A, A, B, A become three
// runs, since their order has to be kept.
void SdlRenderDevice::Join(SDL_Texture* texture, TextureState& state, EBlendMode blend)
{
    if (_run.texture != texture || _run.blend != blend || _run.state == nullptr)
    {
        Flush();
        _run.texture = texture;
        _run.state = &state;
        _run.blend = blend;
    }
}

void SdlRenderDevice::Gather(const SDL_FPoint* corners, const SDL_FPoint* uvs, const SDL_Color& color)
{
    const size_t base = _run.vertices.size();
    _run.vertices.resize(base + 4);
    SDL_Vertex* vertex = _run.vertices.data() + base;
    for (int i = 0; i < 4; i++)
    {
        vertex[i] = {corners[i], color, uvs[i]};
    }
    const size_t at = _run.indices.size();
    _run.indices.resize(at + 6);
    int* index = _run.indices.data() + at;
    const int first = static_cast<int>(base);
    constexpr int kCorners[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; i++)
    {
        // Each quad adds four vertices and two triangles counted from its first vertex: the second
        // quad of a run gets 4, 5, 6 and 4, 6, 7.
        index[i] = first + kCorners[i];
    }
}

void SdlRenderDevice::GatherQuad(
    SDL_Texture* texture, TextureState& state, SizeI textureSize, const SDL_Rect& src, const SDL_FRect& dst,
    const Quad& quad)
{
    // The same corners and texture coordinates SDL makes of a copy, turned about the pivot and
    // mirrored as a turned copy is.
    const float tw = static_cast<float>(textureSize.w);
    const float th = static_cast<float>(textureSize.h);
    // The part is in texels of the SDL texture: x 32 and width 16 on a page 1024 wide give u from
    // 0.03125 to 0.046875.
    float u0 = static_cast<float>(src.x) / tw;
    float v0 = static_cast<float>(src.y) / th;
    float u1 = static_cast<float>(src.x + src.w) / tw;
    float v1 = static_cast<float>(src.y + src.h) / th;
    if (quad.flipX)
    {
        std::swap(u0, u1);
    }
    if (quad.flipY)
    {
        std::swap(v0, v1);
    }
    SDL_FPoint corners[4];
    if (quad.rotation == 0.0f)
    {
        // As SDL does, a copy wholly outside the viewport is not drawn.
        if (_viewport.w <= 0)
        {
            SDL_Rect viewport{};
            // Asked once and kept until Present. It is raised to at least 1, as 0 means not asked
            // yet and would bring the question back for every quad.
            SDL_RenderGetViewport(_renderer, &viewport);
            _viewport = {std::max(viewport.w, 1), std::max(viewport.h, 1)};
        }
        if (dst.x >= static_cast<float>(_viewport.w) || dst.y >= static_cast<float>(_viewport.h)
            || dst.x + dst.w <= 0.0f || dst.y + dst.h <= 0.0f)
        {
            return;
        }
        corners[0] = {dst.x, dst.y};
        corners[1] = {dst.x + dst.w, dst.y};
        corners[2] = {dst.x + dst.w, dst.y + dst.h};
        corners[3] = {dst.x, dst.y + dst.h};
    }
    else
    {
        const std::array<Vector2, 4> turned = TurnedCorners(quad);
        for (size_t i = 0; i < turned.size(); i++)
        {
            corners[i] = {turned[i].x, turned[i].y};
        }
    }
    const SDL_FPoint uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // Joining comes after the check against the viewport, so a quad that is not drawn does not end
    // the run before it.
    Join(texture, state, quad.blend);
    Gather(corners, uvs, ToSdl(quad.color));
}

// Quads without a texture take the white block when there is a page, and SDL's own fill otherwise;
// textured ones are gathered, or copied one by one when gathering is off. An unknown id draws
// nothing.
void SdlRenderDevice::DrawQuad(const Quad& quad)
{
    if (quad.dst.IsEmpty() || quad.color.a <= 0.0f)
    {
        return;
    }
    const SDL_FRect dst{quad.dst.x, quad.dst.y, quad.dst.w, quad.dst.h};
    if (quad.texture == 0)
    {
        if (quad.rotation == 0.0f)
        {
            if (Page* page = FlatPage())
            {
                // A flat rectangle is the page's white texels tinted: it joins the run of quads
                // drawn from that page.
                const SDL_Rect white{page->white.x + 1, page->white.y + 1, page->white.w - 2, page->white.h - 2};
                if (_gathers)
                {
                    GatherQuad(page->texture, page->state, page->size, white, dst, quad);
                    return;
                }
                Modulate(page->texture, page->state, quad.color, quad.blend);
                SDL_RenderCopyF(_renderer, page->texture, &white, &dst);
                return;
            }
            // What was asked for earlier has to reach the frame first, since this fill goes
            // straight to SDL.
            Flush();
            const SDL_Color c = ToSdl(quad.color);
            SDL_SetRenderDrawBlendMode(_renderer, ToSdl(quad.blend));
            SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(_renderer, &dst);
            return;
        }
        // A turned flat rectangle: two triangles about the pivot.
        const std::array<Vector2, 4> turned = TurnedCorners(quad);
        Vertex corners[4];
        for (size_t i = 0; i < turned.size(); i++)
        {
            corners[i] = {turned[i], quad.color, {}};
        }
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        DrawGeometry(0, corners, kIndices, quad.blend);
        return;
    }
    TextureEntry* found = _textures.Find(quad.texture);
    if (found == nullptr)
    {
        return;
    }
    TextureEntry& entry = *found;
    // Packed textures share one SDL texture, so they have to share the record of its tint and
    // blend as well.
    TextureState& state = entry.page >= 0 ? _pages[static_cast<size_t>(entry.page)].state : entry.state;
    // When gathering, the tint travels in the vertices and Flush sets the blend, so nothing is set
    // here.
    if (!_gathers)
    {
        Modulate(entry.texture, state, quad.color, quad.blend);
    }
    // As SDL does for a texture of its own, a part reaching past the texture's edges is cut at them.
    SDL_Rect src{0, 0, entry.size.w, entry.size.h};
    if (!quad.src.IsEmpty())
    {
        const SDL_Rect asked{
            static_cast<int>(std::lround(quad.src.x)),
            static_cast<int>(std::lround(quad.src.y)),
            static_cast<int>(std::lround(quad.src.w)),
            static_cast<int>(std::lround(quad.src.h))};
        // A copy is needed because the intersection is written into the very rectangle being cut.
        const SDL_Rect whole = src;
        if (SDL_IntersectRect(&asked, &whole, &src) == SDL_FALSE)
        {
            return;
        }
    }
    // Moved onto the page only after the cut, so a part reaching too far cannot show the
    // neighbour. For a texture 64 wide placed at 200, a part from 50 to 80 is cut to 50 to 64 and
    // read from 250 to 264.
    src.x += entry.region.x;
    src.y += entry.region.y;
    if (entry.page >= 0)
    {
        _lastPage = entry.page;
    }
    if (_gathers)
    {
        GatherQuad(
            entry.texture,
            state,
            entry.page >= 0 ? _pages[static_cast<size_t>(entry.page)].size : entry.size,
            src,
            dst,
            quad);
        return;
    }
    if (quad.rotation == 0.0f && !quad.flipX && !quad.flipY)
    {
        SDL_RenderCopyF(_renderer, entry.texture, &src, &dst);
        return;
    }
    // SDL wants the turning point in pixels from the target's corner, while the quad gives it as a
    // fraction of its size.
    const SDL_FPoint centre{quad.pivot.x * quad.dst.w, quad.pivot.y * quad.dst.h};
    const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(
        _renderer, entry.texture, &src, &dst, quad.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
}

// Draws triangles from texture fractions, taking the vertices in threes when there are no indices.
// Texture 0 means flat colour, and leftovers that do not make a triangle are not drawn.
void SdlRenderDevice::DrawGeometry(
    TextureId textureId, std::span<const Vertex> vertices, std::span<const int> indices, EBlendMode blend)
{
    if (vertices.empty())
    {
        return;
    }
    // All indices are checked first, so a single one out of range drops the call before anything
    // has joined a run.
    for (int index : indices)
    {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
        {
            return;
        }
    }
    SDL_Texture* texture = nullptr;
    // Texture coordinates map onto the texels' place in the SDL texture: u' = u0 + u * du.
    float u0 = 0.0f;
    float v0 = 0.0f;
    float du = 1.0f;
    float dv = 1.0f;
    bool flat = false;
    bool packed = false;
    TextureState* state = nullptr;
    if (textureId != 0)
    {
        TextureEntry* found = _textures.Find(textureId);
        if (found == nullptr)
        {
            return;
        }
        TextureEntry& entry = *found;
        texture = entry.texture;
        state = entry.page >= 0 ? &_pages[static_cast<size_t>(entry.page)].state : &entry.state;
        if (entry.page >= 0)
        {
            const SizeI size = _pages[static_cast<size_t>(entry.page)].size;
            // A texture at 256 and 128 wide on a page of 1024 gives u0 = 0.25 and du = 0.125, so
            // its middle, u = 0.5, lands at 0.3125.
            u0 = static_cast<float>(entry.region.x) / static_cast<float>(size.w);
            v0 = static_cast<float>(entry.region.y) / static_cast<float>(size.h);
            du = static_cast<float>(entry.region.w) / static_cast<float>(size.w);
            dv = static_cast<float>(entry.region.h) / static_cast<float>(size.h);
            packed = true;
            _lastPage = entry.page;
        }
    }
    else if (Page* page = FlatPage())
    {
        texture = page->texture;
        state = &page->state;
        // Every corner samples the middle of the white block.
        u0 = (static_cast<float>(page->white.x) + static_cast<float>(page->white.w) * 0.5f)
            / static_cast<float>(page->size.w);
        v0 = (static_cast<float>(page->white.y) + static_cast<float>(page->white.h) * 0.5f)
            / static_cast<float>(page->size.h);
        // With no extent, every vertex lands on the same texel whatever coordinates it brought.
        du = 0.0f;
        dv = 0.0f;
        flat = true;
    }
    const auto onTexture = [&](Vector2 uv) {
        if (packed)
        {
            // A texture of its own repeats its edge texels past its edges; on a page the
            // corners are kept on the texture instead.
            uv = {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
        }
        if (packed || flat)
        {
            uv = {u0 + uv.x * du, v0 + uv.y * dv};
        }
        return SDL_FPoint{uv.x, uv.y};
    };
    // The state is null only for flat shapes without a page, and those cannot join a run.
    if (_gathers && state != nullptr)
    {
        Join(texture, *state, blend);
        // Taken before the vertices are added: the caller's indices count from 0 and have to be
        // moved to where these vertices start in the run.
        const int base = static_cast<int>(_run.vertices.size());
        for (const Vertex& vertex : vertices)
        {
            _run.vertices.push_back(
                {{vertex.position.x, vertex.position.y}, ToSdl(vertex.color), onTexture(vertex.uv)});
        }
        if (indices.empty())
        {
            for (int i = 0; i < static_cast<int>(vertices.size() / 3 * 3); i++)
            {
                _run.indices.push_back(base + i);
            }
        }
        for (size_t i = 0; i < indices.size() / 3 * 3; i++)
        {
            _run.indices.push_back(base + indices[i]);
        }
        return;
    }
    // The triangles below go straight to SDL, so the waiting run is drawn first to keep the order.
    Flush();
    if (state != nullptr)
    {
        // White, because each vertex already carries its colour and a tint left on the texture
        // would be multiplied in as well.
        Modulate(texture, *state, Color::White(), blend);
    }
    else
    {
        // Without a texture, SDL takes the blend from the renderer's draw state.
        SDL_SetRenderDrawBlendMode(_renderer, ToSdl(blend));
    }
    // Main thread only, so one buffer serves every call.
    static std::vector<SDL_Vertex> converted;
    converted.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); i++)
    {
        converted[i] = {
            {vertices[i].position.x, vertices[i].position.y}, ToSdl(vertices[i].color), onTexture(vertices[i].uv)};
    }
    // Without indices SDL draws the vertices in threes, so the count is rounded down, 8 to 6; with
    // indices all vertices have to be there to be pointed at.
    const int vertexCount =
        indices.empty() ? static_cast<int>(vertices.size() / 3 * 3) : static_cast<int>(vertices.size());
    SDL_RenderGeometry(
        _renderer,
        texture,
        converted.data(),
        vertexCount,
        indices.empty() ? nullptr : indices.data(),
        static_cast<int>(indices.size() / 3 * 3));
}

// Lifts the clip in SDL at once, whatever was recorded before. It draws no waiting run, so callers
// flush first.
void SdlRenderDevice::ClearClip()
{
    SDL_RenderSetClipRect(_renderer, nullptr);
    _appliedClip.reset();
    _clipApplied = true;
}

// Brings SDL's clip in line with the top of the stack, and ends the run only when the clip really
// changes.
void SdlRenderDevice::ApplyClip()
{
    // A clip to the whole output cuts nothing: a camera drawing the whole window and the
    // interface after it stay one run of quads.
    std::optional<RectI> clip;
    if (!_clips.empty())
    {
        const SizeI output = OutputSize();
        if (!(_clips.back() == RectI{0, 0, output.w, output.h}))
        {
            clip = _clips.back();
        }
    }
    if (_clipApplied && clip == _appliedClip)
    {
        return;
    }
    // The waiting quads belong under the old clip.
    Flush();
    if (!clip)
    {
        ClearClip();
        return;
    }
    _appliedClip = clip;
    _clipApplied = true;
    // SDL reads an empty clip rectangle as "no clip", so an empty clip becomes a one-pixel-wide
    // strip outside the output.
    if (clip->IsEmpty())
    {
        const SDL_Rect outside{-2, -2, 1, 1};
        SDL_RenderSetClipRect(_renderer, &outside);
        return;
    }
    const SDL_Rect rect{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(_renderer, &rect);
}

void SdlRenderDevice::PushClipRect(RectI rect)
{
    const SizeI output = OutputSize();
    const RectI current = _clips.empty() ? RectI{0, 0, output.w, output.h} : _clips.back();
    // Stored already cut by the clip below it, so popping only has to go back to the entry
    // underneath.
    _clips.push_back(rect.Intersect(current));
    ApplyClip();
}

void SdlRenderDevice::PopClipRect()
{
    if (_clips.empty())
    {
        return;
    }
    _clips.pop_back();
    ApplyClip();
}

// Clears the whole output. Pushed clips outlast it: the clip is lifted for the clearing and the
// top of the stack applied again afterwards.
void SdlRenderDevice::Clear(Color color)
{
    Flush();
    ClearClip();
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
    ApplyClip();
}

// Ends the frame: the waiting run is drawn, clips left on the stack are dropped, and the frame is
// shown before any work on the pages.
void SdlRenderDevice::Present()
{
    Flush();
    _clips.clear();
    ClearClip();
    SDL_RenderPresent(_renderer);
    // Asked for again in the next frame, since the output may have changed size by then.
    _viewport = {};
    // Between frames nothing waits to be drawn from the pages, so they can be swapped.
    _framesSinceCompact = std::min(_framesSinceCompact + 1, kCompactFrames);
    // Needs both a texture freed since the last look and 120 frames since then; the count stops at
    // 120, so it cannot overflow.
    if (_freed && _framesSinceCompact >= kCompactFrames)
    {
        // Reset before the result is known, so an attempt that gives up is not repeated until
        // another texture is freed and the frames have passed again.
        _freed = false;
        _framesSinceCompact = 0;
        Compact();
    }
}

SizeI SdlRenderDevice::OutputSize() const
{
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0)
    {
        return {};
    }
    return {w, h};
}

// Reads back what has been drawn so far as 0xRRGGBBAA values. An output without area or a failed
// read gives an empty buffer.
PixelBuffer SdlRenderDevice::ReadPixels() const
{
    PixelBuffer buffer;
    const SizeI size = OutputSize();
    if (size.w <= 0 || size.h <= 0)
    {
        return buffer;
    }
    buffer.width = size.w;
    buffer.height = size.h;
    buffer.pixels.resize(static_cast<size_t>(size.w) * static_cast<size_t>(size.h));
    // Without this, quads still waiting in the run would be missing from the picture.
    Flush();
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, buffer.pixels.data(), size.w * 4) != 0)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot read the drawn pixels: ") + SDL_GetError());
        return {};
    }
    return buffer;
}

} // namespace Platform::Render
