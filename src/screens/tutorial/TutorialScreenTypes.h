#pragma once

namespace Platform {
class Engine;
}

namespace Screens::Tutorial {

/// Registers the tutorial overlay, its pieces and the tutorials' scene controllers.
void RegisterTutorialScreenTypes(Platform::Engine& engine);

} // namespace Screens::Tutorial
