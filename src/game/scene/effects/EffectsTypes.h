#pragma once

namespace Platform {
class Engine;
}

namespace Game {

/// Registers the component types of the main scene's effects folder.
void RegisterEffectsTypes(Platform::Engine& engine);

} // namespace Game
