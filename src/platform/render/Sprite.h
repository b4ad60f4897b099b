#pragma once

#include "platform/scene/DataAsset.h"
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

/// A picture known by its key. The sprite cache makes one for each picture file under `assets/`
/// (its key is the file name without extension) and reads it from the file: its size in pixels
/// at the 1080 x 1920 reference (an SVG's viewBox, a PNG's pixels); an SVG may carry `data-ppu`
/// (pixels per world unit, default 100), `data-pivot` ("x y", fractions from the bottom-left
/// corner, default "0.5 0.5") and `data-border` ("left bottom right top") on its root element.
/// A sprite is also a data asset that gives a picture another address and the size it covers
/// (type "Sprite"; fields "_texture": the picture file's path under `assets/`, "_width" and
/// "_height": pixels, not negative); images and renderers handed one show its picture.
class Sprite final : public DataAsset
{
public:
    /// The picture file (the cache's sprites).
    std::filesystem::path file;
    bool isVector = false;
    Vector2 size;
    float pixelsPerUnit = 100.0f;
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;

    /// Its size in world units.
    Vector2 WorldSize() const { return {size.x / pixelsPerUnit, size.y / pixelsPerUnit}; }

    /// The key of the picture it shows: its texture's file name without extension for an asset,
    /// else its own key.
    std::string PictureKey() const;

    /// The picture file's path under `assets/` that the asset names; empty for the cache's sprites.
    const std::string& Texture() const { return _texture; }

    /// Width and height of the picture, or of the part of it the asset covers.
    Vector2 Size() const { return size; }

    void SetSize(Vector2 value) { size = value; }

    void Deserialize(const FieldReader& fields) override;

private:
    std::string _texture;
};

} // namespace Platform::Render
