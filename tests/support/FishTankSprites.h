#pragma once

#include "platform/app/Engine.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <utility>

namespace Testing {

/// Dresses a floor's tank at `centre` as the opened floor panel does: the tank's back under the
/// fishes' sorting order `order`, its glass above them, and the tank's mask that cuts the fishes
/// at the glass.
inline void
AddFishTankSprites(Platform::Engine& engine, const std::string& generator, Platform::Vector3 centre, int order)
{
    for (const auto& [key, sortingOrder] :
         {std::pair{generator + "Tank", order - 1}, std::pair{generator + "TankFront", order + 1}})
    {
        auto& sprite = engine.CreateGameObject(key).AddComponent<Platform::Render::SpriteRenderer>();
        sprite.SetSprite(key);
        sprite.SetSortingOrder(sortingOrder);
        sprite.GetTransform().SetLocalPosition(centre);
    }
    auto& mask = engine.CreateGameObject("Mask").AddComponent<Platform::Render::SpriteMask>();
    mask.SetSprite(generator + "Tank");
    mask.GetTransform().SetLocalPosition(centre);
    mask.SetCustomRangeActive(true);
    mask.SetBackRange(0, order - 1);
    mask.SetFrontRange(0, order);
}

} // namespace Testing
