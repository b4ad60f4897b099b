#pragma once

namespace Platform {
class Engine;
}

namespace Game {

/// Registers the main scene's component types: screens, HUD, effects, widgets and the tower.
void RegisterMainSceneTypes(Platform::Engine& engine);

} // namespace Game
