#pragma once

namespace Platform {
class Engine;
}

namespace Engagement {

/// Registers the engagement features' asset types.
void RegisterEngagementTypes(Platform::Engine& engine);

} // namespace Engagement
