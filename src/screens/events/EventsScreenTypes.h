#pragma once

namespace Platform {
class Engine;
}

namespace Screens::Events {

/// Registers the live-event, reward and settings screens and their operations.
void RegisterEventsScreenTypes(Platform::Engine& engine);

} // namespace Screens::Events
