#pragma once

namespace Platform {
class Engine;
}

namespace Economy::Boost {

/// Registers the boost's asset types and its reward, action and condition records.
void RegisterTemporaryBoostTypes(Platform::Engine& engine);

} // namespace Economy::Boost
