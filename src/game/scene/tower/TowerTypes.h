#pragma once

namespace Platform {
class Engine;
}

namespace Game {

/// Registers the tower's component types and the operations its templates bind buttons to.
void RegisterTowerTypes(Platform::Engine& engine);

} // namespace Game
