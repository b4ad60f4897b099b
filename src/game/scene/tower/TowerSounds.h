#pragma once

namespace Game::TowerSounds {

// The tower's sounds through the scene's sound front; silent when the scene has none.
void Warning();
void Collect();
void SoftCurrencySpend();
void LevelMultiplier();
void Expansion();

} // namespace Game::TowerSounds
