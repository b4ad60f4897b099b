#pragma once

namespace Platform {
class Engine;
}

namespace Game {

/// Registers the game rules' asset, component and record types.
void RegisterGameRulesTypes(Platform::Engine& engine);

} // namespace Game
