#pragma once

namespace Platform {
class Engine;
}

namespace Game {

/// Registers the aquarium's components: "Fish", "FishAI", "FishRenderer", "FishSpawner",
/// "ImprovesGeneratorFishesController", "SpecialFishesView".
void RegisterAquariumTypes(Platform::Engine& engine);

} // namespace Game
