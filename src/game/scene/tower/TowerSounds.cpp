/*
 * Each function passes a small lambda to Play, which finds the audio controller and hands it over,
 * so the check for a missing controller lives in one place.
 */
#include "game/scene/tower/TowerSounds.h"

#include "services/audio/GameAudioController.h"

namespace Game::TowerSounds {

namespace {
template <typename TPlay>
void Play(TPlay play)
{
    using Services::Audio::GameAudioController;
    // HasInstance is asked before Instance, and the pointer is still checked, so a sound request
    // without a controller simply ends here.
    if (GameAudioController::HasInstance())
    {
        if (GameAudioController* audio = GameAudioController::Instance())
        {
            play(*audio);
        }
    }
}
} // namespace

void Warning()
{
    Play([](auto& audio) { audio.PlayWarningSound(); });
}

void Collect()
{
    Play([](auto& audio) { audio.PlayCollectSound(); });
}

void SoftCurrencySpend()
{
    Play([](auto& audio) { audio.PlaySoftCurrencySpendSound(); });
}

void LevelMultiplier()
{
    Play([](auto& audio) { audio.PlayLevelMultiplierSound(); });
}

void Expansion()
{
    Play([](auto& audio) { audio.PlayExpansionSound(); });
}

} // namespace Game::TowerSounds
