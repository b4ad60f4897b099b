#pragma once

#include "game/state/SaveFileUpgrader.h"
#include "platform/core/Object.h"

namespace Game {
class GameStateSettings;
}

namespace Game::Deprecated {

/// "GameState_1.gd" → "GameState_2.gd": sessions, flow step and the counters the game still has;
/// play time and days start again. Fields: "_oldPersistenceProvider", "_gameStateSettings" (whose
/// provider writes the new file). Advances the loading counter by one more step of its own.
class GameStateUpgrader_v1 final : public SaveFileUpgrader
{
public:
    static constexpr std::string_view kOldFile = "GameState_1.gd";
    static constexpr std::string_view kNewFile = "GameState_2.gd";

    GameStateUpgrader_v1();

    void Upgrade(Framework::Callback callback) override;
    void Deserialize(const Platform::FieldReader& fields) override;

    void SetOldPersistenceProvider(Framework::IPersistenceProvider* provider) { _oldPersistenceProvider = provider; }

    void SetGameStateSettings(GameStateSettings* settings);

private:
    void Migrate();

    Framework::IPersistenceProvider* _oldPersistenceProvider = nullptr;
    Platform::Ref<GameStateSettings> _gameStateSettings;
};

} // namespace Game::Deprecated
