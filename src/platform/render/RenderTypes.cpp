#include "platform/render/RenderTypes.h"

#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

namespace Platform::Render {

void RegisterRenderTypes(Engine& engine)
{
    engine.ComponentTypes().Register<Camera>("Camera");
    engine.ComponentTypes().Register<SpriteRenderer>("SpriteRenderer");
    engine.ComponentTypes().Register<SpriteMask>("SpriteMask");
    engine.ComponentTypes().Register<LineRenderer>("LineRenderer");
    engine.AssetTypes().Register<SortingLayers>("SortingLayers");
}

} // namespace Platform::Render
