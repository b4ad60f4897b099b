#pragma once

namespace Platform {
class Engine;
}

namespace Game {

/// Registers the game state's asset and record types.
void RegisterGameStateTypes(Platform::Engine& engine);

} // namespace Game
