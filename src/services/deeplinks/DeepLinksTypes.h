#pragma once

namespace Platform {
class Engine;
}

namespace Services::DeepLinks {

/// Registers the types of this service.
void RegisterDeepLinksTypes(Platform::Engine& engine);

} // namespace Services::DeepLinks
