#pragma once

namespace Platform {
class Engine;
}

namespace Game {

/// Registers the bonus objects' components: "Balloon", "Ufo", "DynamicInteractiveElementsView".
void RegisterBonusTypes(Platform::Engine& engine);

} // namespace Game
