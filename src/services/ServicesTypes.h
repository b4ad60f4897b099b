#pragma once

namespace Platform {
class Engine;
}

namespace Services {

/// Registers the platform services' asset and record types.
void RegisterServicesTypes(Platform::Engine& engine);

} // namespace Services
