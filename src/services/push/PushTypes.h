#pragma once

namespace Platform {
class Engine;
}

namespace Services::Push {

/// Registers the types of this service.
void RegisterPushTypes(Platform::Engine& engine);

} // namespace Services::Push
