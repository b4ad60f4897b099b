#pragma once

namespace Platform {
class Engine;
}

namespace Platform::Render {

/// Registers the drawing components ("Camera", "SpriteRenderer", "SpriteMask", "LineRenderer")
/// and the "SortingLayers" asset type with the engine.
void RegisterRenderTypes(Engine& engine);

} // namespace Platform::Render
