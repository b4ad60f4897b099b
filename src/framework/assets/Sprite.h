#pragma once

#include "platform/scene/DataAsset.h"
#include "platform/scene/Transform.h"

#include <string>

namespace Framework {

/// A picture addressed by its key: a texture file under `assets/` and the size of the texture
/// rectangle it covers. Fields: "_texture" (the file's path under `assets/`), "_width" and
/// "_height" (pixels, not negative).
class Sprite final : public Platform::DataAsset
{
public:
    const std::string& Texture() const { return _texture; }

    /// Width and height of the texture rectangle.
    Platform::Vector2 Size() const { return _size; }

    void SetSize(Platform::Vector2 size) { _size = size; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    std::string _texture;
    Platform::Vector2 _size;
};

} // namespace Framework
