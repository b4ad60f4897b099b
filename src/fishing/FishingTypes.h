#pragma once

namespace Platform {
class Engine;
}

namespace Fishing {

/// Registers the fishing mini-game's assets, components and records with the engine.
void RegisterFishingTypes(Platform::Engine& engine);

} // namespace Fishing
