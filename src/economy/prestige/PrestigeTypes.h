#pragma once

namespace Platform {
class Engine;
}

namespace Economy::Prestige {

/// Registers prestige's and the locations' asset and record types.
void RegisterPrestigeTypes(Platform::Engine& engine);

} // namespace Economy::Prestige
