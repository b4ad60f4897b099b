#pragma once

namespace Platform {
class Engine;
}

namespace Economy::Improvements {

/// Registers the general improvements' asset types and records.
void RegisterGeneralImprovementsTypes(Platform::Engine& engine);

} // namespace Economy::Improvements
