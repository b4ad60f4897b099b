#pragma once

namespace Platform {
class Engine;
}

namespace Services::Connections {

/// Registers the types of this service.
void RegisterConnectionsTypes(Platform::Engine& engine);

} // namespace Services::Connections
