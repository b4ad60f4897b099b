#pragma once

namespace Platform {
class Engine;
}

namespace Game {

/// Registers the special fishes' and weekly offers' asset and record types.
void RegisterFishesTypes(Platform::Engine& engine);

} // namespace Game
