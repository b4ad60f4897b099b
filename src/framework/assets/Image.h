#pragma once

#include "framework/assets/Sprite.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

#include <string>

namespace Framework {

/// An interface image: the component that shows one sprite. Fields: "_sprite" (a sprite's name).
/// It is shown while its object is active and it is enabled. Main thread only.
class Image final : public Platform::Component
{
public:
    /// The sprite shown; null when none (or when it was unloaded).
    Sprite* GetSprite() const { return _sprite.Get(); }

    void SetSprite(Sprite* sprite) { _sprite = sprite; }

    /// The address (key) of the sprite shown; empty when none.
    std::string SpriteAddress() const;

    /// Whether the image is on screen: its object is active and the image enabled.
    bool IsVisible() const { return IsActiveAndEnabled(); }

    /// Gives the image's rectangle the size of its sprite's texture rectangle. Without a sprite, or
    /// on an object without a rectangle, the size stays.
    void SetNativeSize();

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::Ref<Sprite> _sprite;
};

} // namespace Framework
