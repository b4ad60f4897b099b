#pragma once

namespace Platform {
class Engine;
}

namespace Screens::Progress {

/// Registers the progression screens: the fishes tab, the special improvements, the prestige
/// map and its popups, the badges.
void RegisterProgressScreenTypes(Platform::Engine& engine);

} // namespace Screens::Progress
