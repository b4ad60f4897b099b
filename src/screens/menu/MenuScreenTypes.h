#pragma once

namespace Platform {
class Engine;
}

namespace Screens::Menu {

/// Registers the bottom menu, its tabs and their operations.
void RegisterMenuScreenTypes(Platform::Engine& engine);

} // namespace Screens::Menu
