#pragma once

namespace Platform {
class Engine;
}

namespace Screens::Shop {

/// Registers the shop's screens, rows and the purchase coordinator with their operations.
void RegisterShopScreenTypes(Platform::Engine& engine);

} // namespace Screens::Shop
