#pragma once

namespace Platform {
class Engine;
}

namespace Game {

/// Registers the component types of the main scene's screens folder.
void RegisterScreensTypes(Platform::Engine& engine);

} // namespace Game
