/*
 * Works out which picture a sprite shows and fills a sprite asset from its fields, leaving a side
 * as it was when its field is absent or negative.
 */
#include "platform/render/Sprite.h"

#include "platform/io/FieldReader.h"

#include <utility>

namespace Platform::Render {

std::string Sprite::PictureKey() const
{
    // A texture path such as ui/star.png gives the key star.
    return _texture.empty() ? Key() : std::filesystem::path(_texture).stem().string();
}

void Sprite::Deserialize(const FieldReader& fields)
{
    fields.Read("_texture", _texture);
    for (auto [key, out] : {std::pair{"_width", &size.x}, std::pair{"_height", &size.y}})
    {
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

} // namespace Platform::Render
