#pragma once

namespace Platform {
class Engine;
}

namespace Services {

/// Registers the types of every platform-service feature.
void RegisterServicesTypes(Platform::Engine& engine);

} // namespace Services
