#pragma once

namespace Platform {
class Engine;
}

namespace Toolkit {

/// Registers the toolkit's components under their template names.
void RegisterToolkitTypes(Platform::Engine& engine);

} // namespace Toolkit
