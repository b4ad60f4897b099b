#pragma once

namespace Platform {
class Engine;
}

namespace Analytics {

/// Registers the analytics manager and its controllers with the engine.
void RegisterAnalyticsTypes(Platform::Engine& engine);

} // namespace Analytics
