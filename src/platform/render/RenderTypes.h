#pragma once

#include "platform/core/TypeRegistry.h"

namespace Platform {
class Component;
class DataAsset;
} // namespace Platform

namespace Platform::Render {

/// Registers the drawing components ("Camera", "SpriteRenderer", "SpriteMask", "LineRenderer",
/// "ParticleRenderer") and the "SortingLayers" asset type.
void RegisterRenderTypes(TypeRegistry<Component>& components, TypeRegistry<DataAsset>& assets);

} // namespace Platform::Render
