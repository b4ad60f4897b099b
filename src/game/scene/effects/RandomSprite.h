#pragma once

#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace Game {

/// Gives the sprite renderer on its object one of several looks, picked anew each time the
/// object is switched on. Field: "_spritesList" (sprite keys). Main thread only.
class RandomSprite final : public Platform::Component
{
public:
    void SetSprites(std::vector<std::string> sprites) { _spritesList = std::move(sprites); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnEnable() override;

private:
    std::vector<std::string> _spritesList;
};

} // namespace Game
