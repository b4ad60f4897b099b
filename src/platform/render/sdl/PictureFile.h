#pragma once

#include "platform/render/IRenderDevice.h"

#include <filesystem>
#include <optional>

namespace Platform::Render::PictureFile {

/// Writes pixels (0xRRGGBBAA) as a PNG file. False (logged) when it cannot.
bool SavePng(const std::filesystem::path& file, const PixelBuffer& pixels);

/// Reads a PNG file into pixels (0xRRGGBBAA); nothing (logged) when it cannot.
std::optional<PixelBuffer> LoadPng(const std::filesystem::path& file);

} // namespace Platform::Render::PictureFile
