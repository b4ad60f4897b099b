/*
 * Moves pictures between PNG files and pixel buffers through SDL surfaces and the SDL image
 * functions. Saving wraps the buffer without copying it, while loading converts the picture to one
 * fixed pixel format and copies it out row by row. Each failure is logged and returned to the
 * caller, and the surfaces are freed on every way out.
 */
#include "platform/render/sdl/PictureFile.h"

#include "platform/core/LogSink.h"
#include "platform/sdl/SdlLibraries.h"

#include <cstring>
#include <string>

#include <SDL.h>

namespace Platform::Render::PictureFile {

namespace {
constexpr std::string_view kLogClass = "PictureFile";
constexpr int kMaxSide = 16384;
} // namespace

bool SavePng(const std::filesystem::path& file, const PixelBuffer& pixels)
{
    // The buffer has to hold exactly width times height pixels, since SDL reads that many through
    // a bare pointer.
    if (pixels.width <= 0 || pixels.height <= 0
        || pixels.pixels.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height))
    {
        LogLine(ELogLevel::Error, kLogClass, "No pixels to write to " + file.string());
        return false;
    }
    // SDL only reads from the buffer here, but its API takes a mutable pointer.
    void* data = const_cast<uint32_t*>(pixels.pixels.data()); // NOLINT(cppcoreguidelines-pro-type-const-cast)
    // The surface borrows the pixels: freeing it leaves them alone, and they have to stay in place
    // until the file is written.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        data, pixels.width, pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA8888);
    if (surface == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot wrap the pixels: ") + SDL_GetError());
        return false;
    }
    const SdlLibraries::Image* image = SdlLibraries::LoadImage();
    // A missing image library counts as a failed save; the writer itself reports success as 0.
    const bool saved = image != nullptr && image->savePng(surface, file.string().c_str()) == 0;
    if (!saved)
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot write " + file.string() + ": " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

std::optional<PixelBuffer> LoadPng(const std::filesystem::path& file)
{
    const SdlLibraries::Image* image = SdlLibraries::LoadImage();
    SDL_Surface* loaded = image != nullptr ? image->load(file.string().c_str()) : nullptr;
    if (loaded == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot read " + file.string() + ": " + SDL_GetError());
        return std::nullopt;
    }
    // The file may hold any pixel layout, palettes included. This format is one 32-bit value with
    // red in the top byte, which matches 0xRRGGBBAA whatever the machine's byte order.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    // The conversion made a surface of its own, so the loaded one can go even when the conversion
    // failed.
    SDL_FreeSurface(loaded);
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide || surface->h > kMaxSide)
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot use the pixels of " + file.string());
        if (surface != nullptr)
        {
            SDL_FreeSurface(surface);
        }
        return std::nullopt;
    }
    PixelBuffer buffer;
    buffer.width = surface->w;
    buffer.height = surface->h;
    buffer.pixels.resize(static_cast<size_t>(buffer.width) * static_cast<size_t>(buffer.height));
    SDL_LockSurface(surface);
    for (int y = 0; y < buffer.height; y++)
    {
        // Rows are copied one at a time because a surface's pitch may be longer than width times 4
        // bytes, while the buffer has no padding between rows.
        std::memcpy(
            buffer.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(buffer.width),
            static_cast<const unsigned char*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
            static_cast<size_t>(buffer.width) * 4);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return buffer;
}

} // namespace Platform::Render::PictureFile
