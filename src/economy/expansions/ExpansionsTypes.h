#pragma once

namespace Platform {
class Engine;
}

namespace Economy::Expansions {

/// Registers the floors' expansions (module, settings, controller and world component) and the
/// special improvements (module, settings, model, terms and the price-lowering action's record).
void RegisterExpansionsTypes(Platform::Engine& engine);

} // namespace Economy::Expansions
