#pragma once

namespace Platform {
class Engine;
}

namespace Screens::Settings {

/// Registers the settings popup, its sub-panels and their operations for templates.
void RegisterSettingsScreenTypes(Platform::Engine& engine);

} // namespace Screens::Settings
