#pragma once

namespace Platform {
class Engine;
}

namespace Screens {

/// Registers every screen component and its operations for templates.
void RegisterScreenTypes(Platform::Engine& engine);

} // namespace Screens
