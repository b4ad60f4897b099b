#pragma once

namespace Platform {
class Engine;
}

namespace Services {

/// Registers the asset, component and record types of every platform service.
void RegisterServicesTypes(Platform::Engine& engine);

} // namespace Services
