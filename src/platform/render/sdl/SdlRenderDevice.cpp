#include "platform/render/sdl/SdlRenderDevice.h"

#include "platform/core/LogSink.h"

#include <cmath>
#include <string>

#include <SDL.h>

namespace Platform::Render {

namespace {
constexpr std::string_view kLogClass = "SdlRenderDevice";
constexpr int kMaxTextureSide = 16384;

SDL_BlendMode ToSdl(EBlendMode blend)
{
    return blend == EBlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color ToSdl(const Color& color)
{
    return {Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b), Color::ToByte(color.a)};
}
} // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer)
    : _renderer(renderer)
{ }

SdlRenderDevice::~SdlRenderDevice()
{
    for (auto& [id, entry] : _textures)
    {
        SDL_DestroyTexture(entry.texture);
    }
    if (_ownsRenderer && _renderer != nullptr)
    {
        SDL_DestroyRenderer(_renderer);
    }
    if (_surface != nullptr)
    {
        SDL_FreeSurface(_surface);
    }
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateSoftware(int w, int h)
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
    auto device = std::make_unique<SdlRenderDevice>(renderer);
    device->_surface = surface;
    device->_ownsRenderer = true;
    return device;
}

TextureId SdlRenderDevice::CreateTexture(int w, int h, const uint32_t* rgba)
{
    if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide)
    {
        return 0;
    }
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot make a texture: ") + SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (rgba != nullptr)
    {
        SDL_UpdateTexture(texture, nullptr, rgba, w * 4);
    }
    else
    {
        std::vector<uint32_t> clear(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
        SDL_UpdateTexture(texture, nullptr, clear.data(), w * 4);
    }
    const TextureId id = _nextId++;
    _textures[id] = {texture, {w, h}};
    return id;
}

void SdlRenderDevice::UpdateTexture(TextureId id, const uint32_t* rgba)
{
    auto it = _textures.find(id);
    if (it == _textures.end() || rgba == nullptr)
    {
        return;
    }
    SDL_UpdateTexture(it->second.texture, nullptr, rgba, it->second.size.w * 4);
}

void SdlRenderDevice::DestroyTexture(TextureId id)
{
    auto it = _textures.find(id);
    if (it == _textures.end())
    {
        return;
    }
    SDL_DestroyTexture(it->second.texture);
    _textures.erase(it);
}

SizeI SdlRenderDevice::TextureSize(TextureId id) const
{
    auto it = _textures.find(id);
    return it == _textures.end() ? SizeI{} : it->second.size;
}

void SdlRenderDevice::DrawQuad(const Quad& quad)
{
    if (quad.dst.IsEmpty() || quad.color.a <= 0.0f)
    {
        return;
    }
    if (quad.texture == 0)
    {
        if (quad.rotation == 0.0f)
        {
            const SDL_Color c = ToSdl(quad.color);
            SDL_SetRenderDrawBlendMode(_renderer, ToSdl(quad.blend));
            SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
            const SDL_FRect rect{quad.dst.x, quad.dst.y, quad.dst.w, quad.dst.h};
            SDL_RenderFillRectF(_renderer, &rect);
            return;
        }
        // A turned flat rectangle: two triangles about the pivot.
        const float radians = quad.rotation * 3.14159265358979f / 180.0f;
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        const float px = quad.dst.x + quad.pivot.x * quad.dst.w;
        const float py = quad.dst.y + quad.pivot.y * quad.dst.h;
        Vertex corners[4];
        const float xs[4] = {quad.dst.x, quad.dst.Right(), quad.dst.Right(), quad.dst.x};
        const float ys[4] = {quad.dst.y, quad.dst.y, quad.dst.Bottom(), quad.dst.Bottom()};
        for (int i = 0; i < 4; i++)
        {
            const float dx = xs[i] - px;
            const float dy = ys[i] - py;
            corners[i] = {{px + dx * cs - dy * sn, py + dx * sn + dy * cs}, quad.color, {}};
        }
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        DrawGeometry(0, corners, kIndices, quad.blend);
        return;
    }
    auto it = _textures.find(quad.texture);
    if (it == _textures.end())
    {
        return;
    }
    SDL_Texture* texture = it->second.texture;
    const SDL_Color c = ToSdl(quad.color);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, ToSdl(quad.blend));
    SDL_Rect src;
    const SDL_Rect* srcPtr = nullptr;
    if (!quad.src.IsEmpty())
    {
        src = {
            static_cast<int>(std::lround(quad.src.x)),
            static_cast<int>(std::lround(quad.src.y)),
            static_cast<int>(std::lround(quad.src.w)),
            static_cast<int>(std::lround(quad.src.h))};
        srcPtr = &src;
    }
    const SDL_FRect dst{quad.dst.x, quad.dst.y, quad.dst.w, quad.dst.h};
    if (quad.rotation == 0.0f && !quad.flipX && !quad.flipY)
    {
        SDL_RenderCopyF(_renderer, texture, srcPtr, &dst);
        return;
    }
    const SDL_FPoint centre{quad.pivot.x * quad.dst.w, quad.pivot.y * quad.dst.h};
    const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(_renderer, texture, srcPtr, &dst, quad.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderDevice::DrawGeometry(
    TextureId textureId, std::span<const Vertex> vertices, std::span<const int> indices, EBlendMode blend)
{
    if (vertices.empty())
    {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (textureId != 0)
    {
        auto it = _textures.find(textureId);
        if (it == _textures.end())
        {
            return;
        }
        texture = it->second.texture;
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, ToSdl(blend));
    }
    else
    {
        SDL_SetRenderDrawBlendMode(_renderer, ToSdl(blend));
    }
    for (int index : indices)
    {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
        {
            return;
        }
    }
    // Main thread only, so one buffer serves every call.
    static std::vector<SDL_Vertex> converted;
    converted.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); i++)
    {
        converted[i] = {
            {vertices[i].position.x, vertices[i].position.y},
            ToSdl(vertices[i].color),
            {vertices[i].uv.x, vertices[i].uv.y}};
    }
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

void SdlRenderDevice::ApplyClip()
{
    if (_clips.empty())
    {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const RectI& clip = _clips.back();
    // SDL reads an empty clip rectangle as "no clip", so an empty clip becomes a one-pixel-wide
    // strip outside the output.
    if (clip.IsEmpty())
    {
        const SDL_Rect outside{-2, -2, 1, 1};
        SDL_RenderSetClipRect(_renderer, &outside);
        return;
    }
    const SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(_renderer, &rect);
}

void SdlRenderDevice::PushClipRect(RectI rect)
{
    const SizeI output = OutputSize();
    const RectI current = _clips.empty() ? RectI{0, 0, output.w, output.h} : _clips.back();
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

void SdlRenderDevice::Clear(Color color)
{
    SDL_RenderSetClipRect(_renderer, nullptr);
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
    ApplyClip();
}

void SdlRenderDevice::Present()
{
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_RenderPresent(_renderer);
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
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, buffer.pixels.data(), size.w * 4) != 0)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot read the drawn pixels: ") + SDL_GetError());
        return {};
    }
    return buffer;
}

} // namespace Platform::Render
