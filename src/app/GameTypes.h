#pragma once

namespace Platform {
class Engine;
}

namespace App {

/// Registers every asset, component and record type of the game with an engine.
void RegisterGameTypes(Platform::Engine& engine);

} // namespace App
