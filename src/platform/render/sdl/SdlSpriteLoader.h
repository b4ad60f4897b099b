#pragma once

#include "platform/render/ISpriteLoader.h"

namespace Platform::Render {

/// Reads sprite files with SDL2_image: SVG rasterised by its built-in vector loader at the asked
/// size, PNG decoded at its own size.
class SdlSpriteLoader final : public ISpriteLoader
{
public:
    bool Load(const std::filesystem::path& file, int& w, int& h, std::vector<uint32_t>& rgba) override;
};

} // namespace Platform::Render
