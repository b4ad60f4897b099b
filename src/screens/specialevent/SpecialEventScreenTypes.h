#pragma once

namespace Platform {
class Engine;
}

namespace Screens::SpecialEvent {

/// The special event's popups, widgets and their operations for templates.
void RegisterSpecialEventScreenTypes(Platform::Engine& engine);

} // namespace Screens::SpecialEvent
