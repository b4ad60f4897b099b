#pragma once

namespace Platform {
class Engine;
}

namespace Economy::Expansions {

/// Registers the floors' expansions (module, settings, controller and world component).
void RegisterExpansionsTypes(Platform::Engine& engine);

} // namespace Economy::Expansions
