#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Platform::Render {

/// Turns a picture file into pixels.
class ISpriteLoader
{
public:
    virtual ~ISpriteLoader() = default;

    /// Rasterises a vector file at `w` x `h` pixels, or decodes a bitmap file at its own size
    /// (then `w` and `h` are updated). Pixels are RGBA8888 packed as 0xRRGGBBAA with straight
    /// alpha, rows top first. False (logged) when the file cannot be read.
    virtual bool Load(const std::filesystem::path& file, int& w, int& h, std::vector<uint32_t>& rgba) = 0;
};

} // namespace Platform::Render
