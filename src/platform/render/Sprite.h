#pragma once

#include "platform/scene/Transform.h"

#include <filesystem>
#include <string>

namespace Platform::Render {

/// Nine-slice borders in reference pixels.
struct SpriteBorder
{
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool operator==(const SpriteBorder&) const = default;

    bool IsZero() const { return left == 0.0f && bottom == 0.0f && right == 0.0f && top == 0.0f; }
};

/// A picture file under `assets/` known by its key (the file name without extension). Its size
/// is in pixels at the 1080 x 1920 reference (an SVG's viewBox, a PNG's pixels). An SVG may carry
/// `data-ppu` (pixels per world unit, default 100), `data-pivot` ("x y", fractions from the
/// bottom-left corner, default "0.5 0.5") and `data-border` ("left bottom right top") on its
/// root element.
struct Sprite
{
    std::string key;
    std::filesystem::path file;
    bool isVector = false;
    Vector2 size;
    float pixelsPerUnit = 100.0f;
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;

    /// Its size in world units.
    Vector2 WorldSize() const { return {size.x / pixelsPerUnit, size.y / pixelsPerUnit}; }
};

} // namespace Platform::Render
