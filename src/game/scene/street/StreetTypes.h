#pragma once

namespace Platform {
class Engine;
}

namespace Game {

/// Registers the street's components ("Cloud", "CloudsManager", "ClockHands", "CharacterRenderer",
/// "WalkerCharacter", "WalkerCharacterAI", "WalkerCharactersSpawner") and the "WalkerCharactersPool" asset.
void RegisterStreetTypes(Platform::Engine& engine);

} // namespace Game
