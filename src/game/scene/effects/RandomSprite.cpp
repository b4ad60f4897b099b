/*
 * Swaps the sprite of the renderer on the same object for a random entry of the list at each
 * enable.
 */
#include "game/scene/effects/RandomSprite.h"

#include "framework/rewards/RandomHelper.h"
#include "platform/io/FieldReader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

namespace Game {

void RandomSprite::OnEnable()
{
    auto* renderer = GetGameObject().GetComponent<Platform::Render::SpriteRenderer>();
    // With no renderer or an empty list, the sprite stays as it is.
    if (renderer == nullptr || _spritesList.empty())
    {
        return;
    }
    renderer->SetSprite(Framework::RandomHelper::Pick(_spritesList));
}

void RandomSprite::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_spritesList", _spritesList);
}

} // namespace Game
