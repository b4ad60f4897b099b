#pragma once

namespace Platform {
class Engine;
}

namespace Economy::Generators {

/// Registers the tower's asset types and records.
void RegisterGeneratorsTypes(Platform::Engine& engine);

} // namespace Economy::Generators
