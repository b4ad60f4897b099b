/*
 * Narrows the game's drawing to a centred area of the picture's shape by setting the SDL viewport
 * on the renderer it shares with the inner device. A frame begins with Clear, which lifts the old
 * viewport, paints the bars and sets the new one; the drawing calls after it go to the inner
 * device unchanged, and SDL shifts them into the area. The area is not stored: Clear, OutputSize
 * and Area each work it out from the renderer's current output through Fit.
 */
#include "platform/sdl/LetterboxDevice.h"

#include "platform/core/LogSink.h"
#include "platform/render/sdl/SdlRenderDevice.h"

#include <string>

#include <SDL.h>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "LetterboxDevice";
/// The bars: the deep sea of the game's colours.
constexpr SDL_Color kBars{0x0B, 0x3C, 0x5D, 0xFF};

// A missing renderer or a failed query gives a size of 0 x 0, which Fit turns into an empty area.
Render::SizeI WholeOutput(SDL_Renderer* renderer)
{
    int w = 0;
    int h = 0;
    if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
    {
        return {};
    }
    return {w, h};
}
} // namespace

LetterboxDevice::LetterboxDevice(Render::SdlRenderDevice& inner)
    : _inner(inner)
    , _renderer(inner.Native())
{ }

Render::RectI LetterboxDevice::Fit(Render::SizeI output)
{
    // An output with no width or height has no shape to compare.
    if (output.w <= 0 || output.h <= 0)
    {
        return {};
    }
    // Wider than the picture: full height, bars at the sides; else full width, bars above and below.
    const auto wide = static_cast<int64_t>(output.w) * kPicture.h > static_cast<int64_t>(output.h) * kPicture.w;
    // The shapes are compared by cross-multiplying in 64 bits, so nothing is rounded or overflows.
    // An output of 1920 x 1080 gives 3686400 > 1166400 and is wide; one of exactly the picture's
    // shape takes the other branch and gets no bars.
    if (wide)
    {
        // Adding half the divisor rounds to the nearest pixel: for 1920 x 1080, (1166400 + 960) /
        // 1920 = 608, which leaves 656 pixels at each side.
        const auto w = static_cast<int>((static_cast<int64_t>(output.h) * kPicture.w + kPicture.h / 2) / kPicture.h);
        return {(output.w - w) / 2, 0, w, output.h};
    }
    // For 1080 x 2400 the height is 1920 and the picture starts at y = 240.
    const auto h = static_cast<int>((static_cast<int64_t>(output.w) * kPicture.h + kPicture.w / 2) / kPicture.w);
    return {0, (output.h - h) / 2, output.w, h};
}

Render::RectI LetterboxDevice::Area() const
{
    return Fit(WholeOutput(_renderer));
}

Render::TextureId LetterboxDevice::CreateTexture(int w, int h, const uint32_t* rgba)
{
    return _inner.CreateTexture(w, h, rgba);
}

void LetterboxDevice::UpdateTexture(Render::TextureId id, const uint32_t* rgba)
{
    _inner.UpdateTexture(id, rgba);
}

void LetterboxDevice::DestroyTexture(Render::TextureId id)
{
    _inner.DestroyTexture(id);
}

Render::SizeI LetterboxDevice::TextureSize(Render::TextureId id) const
{
    return _inner.TextureSize(id);
}

void LetterboxDevice::DrawQuad(const Render::Quad& quad)
{
    _inner.DrawQuad(quad);
}

void LetterboxDevice::DrawGeometry(
    Render::TextureId texture, std::span<const Render::Vertex> vertices, std::span<const int> indices,
    Render::EBlendMode blend)
{
    _inner.DrawGeometry(texture, vertices, indices, blend);
}

bool LetterboxDevice::PrefersComposedQuads() const
{
    return _inner.PrefersComposedQuads();
}

void LetterboxDevice::PushClipRect(Render::RectI rect)
{
    // Clip rectangles are relative to the viewport, as every drawing is.
    _inner.PushClipRect(rect);
}

void LetterboxDevice::PopClipRect()
{
    _inner.PopClipRect();
}

void LetterboxDevice::Clear(Render::Color color)
{
    // The window may have changed size since the last frame: the area is placed anew each frame.
    SDL_RenderSetViewport(_renderer, nullptr);
    // A clip rectangle left set would cut the fill of the picture's area below.
    _inner.ClearClip();
    SDL_SetRenderDrawColor(_renderer, kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderClear(_renderer);
    const Render::RectI area = Area();
    const SDL_Rect viewport{area.x, area.y, area.w, area.h};
    if (SDL_RenderSetViewport(_renderer, &viewport) != 0)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot place the picture: ") + SDL_GetError());
    }
    // SDL_RenderClear ignores the viewport and would paint over the bars, so the picture's
    // background is a filled rectangle instead.
    SDL_SetRenderDrawColor(
        _renderer,
        Render::Color::ToByte(color.r),
        Render::Color::ToByte(color.g),
        Render::Color::ToByte(color.b),
        Render::Color::ToByte(color.a));
    // Drawing is relative to the viewport, so the area starts at 0, 0 here and not at area.x,
    // area.y.
    const SDL_Rect whole{0, 0, area.w, area.h};
    // Without blending, a translucent `color` replaces the bar colour beneath it, alpha included.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(_renderer, &whole);
}

void LetterboxDevice::Present()
{
    _inner.Present();
}

Render::SizeI LetterboxDevice::OutputSize() const
{
    // Only the size is given, since drawing starts at the area's own corner.
    const Render::RectI area = Area();
    return {area.w, area.h};
}

Render::PixelBuffer LetterboxDevice::ReadPixels() const
{
    // The read covers the viewport: the whole output is read with the viewport lifted.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(_renderer, &viewport);
    SDL_RenderSetViewport(_renderer, nullptr);
    Render::PixelBuffer pixels = _inner.ReadPixels();
    // Drawing that follows in the same frame must land in the picture again.
    SDL_RenderSetViewport(_renderer, &viewport);
    return pixels;
}

} // namespace Platform
