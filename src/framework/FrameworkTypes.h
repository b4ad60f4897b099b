#pragma once

namespace Platform {
class Engine;
}

namespace Framework {

/// Registers the framework's asset and component types with an engine.
void RegisterFrameworkTypes(Platform::Engine& engine);

} // namespace Framework
