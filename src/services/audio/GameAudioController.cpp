/*
 * Drives a scene's music and sound effects through its audio manager. SceneAudioController holds
 * the shared state, which is the two switches and the current music, and the two concrete
 * controllers add the events of their scenes. Deserialize fills the references first; StartAudio
 * then copies the switches from the groups and starts the music, at once or at the next scene
 * state change. Effects are passed straight to the manager, while music goes through PlayMusic so
 * that one track replaces another.
 */
#include "services/audio/GameAudioController.h"

#include "framework/scenes/ScenesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "services/audio/AudioEvent.h"
#include "services/audio/AudioManager.h"
#include "services/audio/EngineAudioGroup.h"

namespace Services::Audio {

namespace {

constexpr float kMusicFade = 0.2f;

} // namespace

void SceneAudioController::ReadCommon(const Platform::FieldReader& fields)
{
    _audioManager.Read(fields, "audioManager");
    fields.ReadAsset("musicGroup", _musicGroup);
    fields.ReadAsset("sfxGroup", _sfxGroup);
    fields.ReadAsset("gameMusicEvent", _gameMusicEvent);
    fields.ReadAsset("specialRewardEvent", _specialRewardEvent);
    fields.ReadAsset("missionCompleteEvent", _missionCompleteEvent);
    fields.ReadAsset("genericButtonEvent", _genericButtonEvent);
    fields.ReadAsset("closeButtonEvent", _closeButtonEvent);
    fields.ReadAsset("warningEvent", _warningEvent);
}

void SceneAudioController::SetIsMusicOn(bool value)
{
    // Setting the same value again neither touches the group nor notifies listeners.
    if (value == _isMusicOn)
    {
        return;
    }
    _isMusicOn = value;
    // Without a manager the switch still changes and listeners still hear of it, but no group is
    // muted. The value is inverted because "on" means "not muted".
    if (_audioManager != nullptr)
    {
        _audioManager->SetGroupMute(_musicGroup, !value);
    }
    _onMusicOnChange.Raise(value);
}

void SceneAudioController::SetIsSoundOn(bool value)
{
    if (value == _isSoundOn)
    {
        return;
    }
    _isSoundOn = value;
    if (_audioManager != nullptr)
    {
        _audioManager->SetGroupMute(_sfxGroup, !value);
    }
    _onSoundOnChange.Raise(value);
}

void SceneAudioController::PlayMusic(AudioEvent* audioEvent)
{
    if (_currentMusic)
    {
        _currentMusic->Stop(kMusicFade);
        // The handle can be dropped at once because a fading stop keeps its own playback alive.
        // The old source is still playing then, so looping music that follows gets a different one
        // from the pool.
        _currentMusic.reset();
    }
    // Checked after the old music is stopped, so a null event works as a stop.
    if (audioEvent == nullptr || _audioManager == nullptr)
    {
        return;
    }
    _currentMusic = _audioManager->Play(audioEvent, kMusicFade);
}

void SceneAudioController::StopMusic()
{
    if (_currentMusic)
    {
        _currentMusic->Stop(kMusicFade);
        _currentMusic.reset();
    }
}

std::shared_ptr<IAudioPlayerController> SceneAudioController::PlayAudio(AudioEvent* audioEvent)
{
    return _audioManager != nullptr ? _audioManager->Play(audioEvent) : nullptr;
}

void SceneAudioController::SetMute(bool mute)
{
    if (_audioManager != nullptr)
    {
        _audioManager->SetMute(mute);
    }
}

// The groups must have restored their saved mute state before this runs, as the switches are
// copied from them. The fields are set directly, so no change event is raised.
void SceneAudioController::StartAudio()
{
    // A missing group counts as switched on.
    _isSoundOn = _sfxGroup == nullptr || !_sfxGroup->IsMute();
    _isMusicOn = _musicGroup == nullptr || !_musicGroup->IsMute();
    if (Framework::ScenesManager::IsActive())
    {
        PlayGameMusic();
        return;
    }
    _stateSubscription = Framework::ScenesManager::OnStateChange().Subscribe([this]() {
        // Ending the subscription on the first state change makes the music start once and not
        // again on later changes.
        _stateSubscription = {};
        PlayGameMusic();
    });
}

void GameAudioController::Deserialize(const Platform::FieldReader& fields)
{
    ReadCommon(fields);
    fields.ReadAsset("bagAppearEvent", _bagAppearEvent);
    fields.ReadAsset("bagOpenEvent", _bagOpenEvent);
    fields.ReadAsset("collectEvent", _collectEvent);
    fields.ReadAsset("collectGemsEvent", _collectGemsEvent);
    fields.ReadAsset("expansionEvent", _expansionEvent);
    fields.ReadAsset("levelMultiplierEvent", _levelMultiplierEvent);
    fields.ReadAsset("softCurrencySpendEvent", _softCurrencySpendEvent);
    fields.ReadAsset("temporaryBoostMultiplierEvent", _temporaryBoostMultiplierEvent);
    fields.ReadAsset("spinWheelEvent", _spinWheelEvent);
    fields.ReadAsset("upgradeSpecialImprovementEvent", _upgradeSpecialImprovementEvent);
    fields.ReadAsset("upgradeLastSpecialImprovementEvent", _upgradeLastSpecialImprovementEvent);
    fields.ReadAsset("panelCloseEvent", _panelCloseEvent);
    fields.ReadAsset("panelOpenEvent", _panelOpenEvent);
    fields.ReadAsset("switchButtonEvent", _switchButtonEvent);
    fields.ReadAsset("tabButtonEvent", _tabButtonEvent);
}

void FishingGameAudioController::Deserialize(const Platform::FieldReader& fields)
{
    ReadCommon(fields);
    fields.ReadAsset("launchHookEvent", _launchHookEvent);
    fields.ReadAsset("hookEntersSeaEvent", _hookEntersSeaEvent);
    fields.ReadAsset("hookFishEvent", _hookFishEvent);
    fields.ReadAsset("reelHookEvent", _reelHookEvent);
}

void FishingGameAudioController::PlayLaunchHookSound()
{
    // Each call queues its own play, and the event is read only when the delay ends. The playback
    // is not kept, so this class cannot stop it later.
    Platform::Engine::Current().GetScheduler().Delay(
        1.1, [this]() { PlayAudio(_launchHookEvent); }, this);
}

void FishingGameAudioController::StopReelHookButtonSound()
{
    // Holds the playback from the latest PlayReelHookButtonSound; after the reset, another stop
    // does nothing until the sound is played again.
    if (_reelHookSfx)
    {
        _reelHookSfx->Stop();
        _reelHookSfx.reset();
    }
}

} // namespace Services::Audio
