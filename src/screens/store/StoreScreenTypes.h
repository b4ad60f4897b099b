#pragma once

namespace Platform {
class Engine;
}

namespace Screens::Store {

/// Registers the store and monetisation screens, their widgets and their operations.
void RegisterStoreScreenTypes(Platform::Engine& engine);

} // namespace Screens::Store
