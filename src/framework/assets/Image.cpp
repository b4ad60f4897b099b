/*
 * Gives the interface image its sprite side: the key of the sprite it holds, a size taken from
 * that sprite, and the sprite's reading from stored fields.
 */
#include "framework/assets/Image.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/Transform.h"

namespace Framework {

std::string Image::SpriteAddress() const
{
    const Sprite* sprite = _sprite.Get();
    return sprite != nullptr ? sprite->Key() : std::string();
}

void Image::SetNativeSize()
{
    const Sprite* sprite = _sprite.Get();
    auto* rect = dynamic_cast<Platform::RectTransform*>(&GetTransform());
    if (sprite == nullptr || rect == nullptr)
    {
        return;
    }
    rect->SetSizeDelta(sprite->Size());
}

void Image::Deserialize(const Platform::FieldReader& fields)
{
    Sprite* sprite = _sprite.Get();
    // A record without the field leaves the present sprite in place.
    if (fields.ReadAsset("_sprite", sprite) || fields.Has("_sprite"))
    {
        _sprite = sprite;
    }
}

} // namespace Framework
