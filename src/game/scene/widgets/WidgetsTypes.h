#pragma once

namespace Platform {
class Engine;
}

namespace Game {

/// Registers the component types of the main scene's widgets folder.
void RegisterWidgetsTypes(Platform::Engine& engine);

} // namespace Game
