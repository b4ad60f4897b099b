/*
 * Ties type names to the rendering classes in the two registries the caller passes, components in
 * one and data assets in the other. Besides the sorting layers, `Sprite` is registered as an asset
 * type, and each string equals its class name.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

namespace Platform::Render {

void RegisterRenderTypes(TypeRegistry<Component>& components, TypeRegistry<DataAsset>& assets)
{
    components.Register<Camera>("Camera");
    components.Register<SpriteRenderer>("SpriteRenderer");
    components.Register<SpriteMask>("SpriteMask");
    components.Register<LineRenderer>("LineRenderer");
    components.Register<ParticleRenderer>("ParticleRenderer");
    assets.Register<SortingLayers>("SortingLayers");
    assets.Register<Sprite>("Sprite");
}

} // namespace Platform::Render
