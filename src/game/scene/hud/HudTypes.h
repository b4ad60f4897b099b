#pragma once

namespace Platform {
class Engine;
}

namespace Game {

/// Registers the component types of the main scene's hud folder.
void RegisterHudTypes(Platform::Engine& engine);

} // namespace Game
