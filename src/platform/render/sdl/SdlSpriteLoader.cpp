/*
 * Decodes a sprite file through the image library, converts it to one fixed pixel format and
 * copies it row by row into the caller's vector. For an SVG, w and h carry the wanted size in; for
 * other files they are only written. Each failure is logged and returns false before w, h or rgba
 * are filled.
 */
#include "platform/render/sdl/SdlSpriteLoader.h"

#include "platform/core/LogSink.h"
#include "platform/sdl/SdlLibraries.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include <SDL.h>

namespace Platform::Render {

namespace {
constexpr std::string_view kLogClass = "SdlSpriteLoader";
constexpr int kMaxSide = 8192;
} // namespace

bool SdlSpriteLoader::Load(const std::filesystem::path& file, int& w, int& h, std::vector<uint32_t>& rgba)
{
    std::string extension = file.extension().string();
    // Lower-cased so that ".SVG" also takes the vector branch below.
    std::transform(
        extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    const SdlLibraries::Image* image = SdlLibraries::LoadImage();
    if (image == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot read " + file.string() + ": the image library cannot be loaded");
        return false;
    }
    SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
    if (stream == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot open " + file.string() + ": " + SDL_GetError());
        return false;
    }
    SDL_Surface* loaded = nullptr;
    if (extension == ".svg")
    {
        loaded = image->loadSizedSvgRw(stream, w, h);
        // The vector loader leaves the stream open, so it is closed here; in the other branch the
        // argument 1 hands closing to the loader, even when decoding fails.
        SDL_RWclose(stream);
    }
    else
    {
        loaded = image->loadRw(stream, 1);
    }
    if (loaded == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot read " + file.string() + ": " + SDL_GetError());
        return false;
    }
    // A packed format: red sits in the highest byte of each uint32_t, whatever the machine's byte
    // order.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (surface == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot convert " + file.string() + ": " + SDL_GetError());
        return false;
    }
    if (surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide || surface->h > kMaxSide)
    {
        LogLine(ELogLevel::Error, kLogClass, file.string() + " has an unusable size");
        SDL_FreeSurface(surface);
        return false;
    }
    w = surface->w;
    h = surface->h;
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_LockSurface(surface);
    for (int y = 0; y < h; y++)
    {
        // The pitch is a stored row's length in bytes and may exceed w * 4 through padding, so one
        // copy of the whole block would shift the rows.
        const auto* row =
            static_cast<const unsigned char*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        std::memcpy(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w), row, static_cast<size_t>(w) * 4);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

} // namespace Platform::Render
