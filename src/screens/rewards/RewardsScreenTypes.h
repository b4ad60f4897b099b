#pragma once

namespace Platform {
class Engine;
}

namespace Screens::Rewards {

/// The reward screens' component types and their template operations.
void RegisterRewardsScreenTypes(Platform::Engine& engine);

} // namespace Screens::Rewards
