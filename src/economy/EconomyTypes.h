#pragma once

namespace Platform {
class Engine;
}

namespace Economy {

/// Registers the economy's asset, component and record types.
void RegisterEconomyTypes(Platform::Engine& engine);

} // namespace Economy
