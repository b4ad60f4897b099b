/*
 * Reads a sprite's texture and size from stored fields; a missing or negative width or height
 * keeps the present one.
 */
#include "framework/assets/Sprite.h"

#include "platform/io/FieldReader.h"

namespace Framework {

void Sprite::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_texture", _texture);
    for (auto [key, out] : {std::pair{"_width", &_size.x}, std::pair{"_height", &_size.y}})
    {
        // A copy, so that a rejected value does not reach the size.
        float value = *out;
        if (!fields.Read(key, value))
        {
            continue;
        }
        if (value < 0.0f)
        {
            fields.Error("field '" + std::string(key) + "' should not be negative");
            continue;
        }
        *out = value;
    }
}

} // namespace Framework
