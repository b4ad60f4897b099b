#pragma once

#include "framework/update/Singleton.h"
#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"
#include "services/audio/AudioInterfaces.h"

#include <memory>

namespace Services::Audio {

class AudioManager;
class EngineAudioGroup;

/// What both scene audio controllers share: the music and sound switches (kept by the groups'
/// own mute preferences), the scene's music with 0.2 s fades, and playing events through the
/// scene's audio manager. Main thread only.
class SceneAudioController
{
public:
    virtual ~SceneAudioController() = default;

    bool IsMusicOn() const { return _isMusicOn; }

    void SetIsMusicOn(bool value);

    bool IsSoundOn() const { return _isSoundOn; }

    void SetIsSoundOn(bool value);

    Platform::Sink<bool> OnMusicOnChange() { return Platform::Sink<bool>(_onMusicOnChange); }

    Platform::Sink<bool> OnSoundOnChange() { return Platform::Sink<bool>(_onSoundOnChange); }

    void PlayGameMusic() { PlayMusic(_gameMusicEvent); }

    /// Fades the current music out over 0.2 s while `audioEvent` fades in; none stops the music.
    void PlayMusic(AudioEvent* audioEvent);
    void StopMusic();
    std::shared_ptr<IAudioPlayerController> PlayAudio(AudioEvent* audioEvent);
    /// Mutes or unmutes everything (the mixers' master volume).
    void SetMute(bool mute);

    IAudioPlayerController* CurrentMusic() const { return _currentMusic.get(); }

protected:
    void ReadCommon(const Platform::FieldReader& fields);
    /// Reads the switches from the groups and starts the music once the scene is ready.
    void StartAudio();

    void StopAudio() { _stateSubscription = {}; }

    Platform::ComponentRef<AudioManager> _audioManager;
    EngineAudioGroup* _musicGroup = nullptr;
    EngineAudioGroup* _sfxGroup = nullptr;
    AudioEvent* _gameMusicEvent = nullptr;
    AudioEvent* _specialRewardEvent = nullptr;
    AudioEvent* _missionCompleteEvent = nullptr;
    AudioEvent* _genericButtonEvent = nullptr;
    AudioEvent* _closeButtonEvent = nullptr;
    AudioEvent* _warningEvent = nullptr;

private:
    bool _isMusicOn = true;
    bool _isSoundOn = true;
    std::shared_ptr<IAudioPlayerController> _currentMusic;
    Platform::Event<bool> _onMusicOnChange;
    Platform::Event<bool> _onSoundOnChange;
    Platform::Subscription _stateSubscription;
};

/// The main game scenes' music and sound effects; screens and world objects play their sounds
/// through its `Instance()`.
class GameAudioController final : public Framework::SerializedSingleton<GameAudioController>,
                                  public SceneAudioController
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    void PlaySoftCurrencySpendSound() { PlayAudio(_softCurrencySpendEvent); }

    void PlayLevelMultiplierSound() { PlayAudio(_levelMultiplierEvent); }

    void PlayCollectSound() { PlayAudio(_collectEvent); }

    void PlayCollectGemsSound() { PlayAudio(_collectGemsEvent); }

    void PlayExpansionSound() { PlayAudio(_expansionEvent); }

    void PlayBagAppearSound() { PlayAudio(_bagAppearEvent); }

    void PlayBagOpenSound() { PlayAudio(_bagOpenEvent); }

    void PlaySpecialRewardSound() { PlayAudio(_specialRewardEvent); }

    void PlayMissionCompleteSound() { PlayAudio(_missionCompleteEvent); }

    void PlaySpinWheelSound() { PlayAudio(_spinWheelEvent); }

    void PlayTemporaryBoostActivateSound() { PlayAudio(_temporaryBoostMultiplierEvent); }

    void PlayUpgradeSpecialImprovementSound() { PlayAudio(_upgradeSpecialImprovementEvent); }

    void PlayUpgradeLastSpecialImprovementSound() { PlayAudio(_upgradeLastSpecialImprovementEvent); }

    void PlayGenericButtonSound() { PlayAudio(_genericButtonEvent); }

    void PlayCloseButtonSound() { PlayAudio(_closeButtonEvent); }

    void PlayPanelOpenSound() { PlayAudio(_panelOpenEvent); }

    void PlayPanelCloseSound() { PlayAudio(_panelCloseEvent); }

    void PlaySwitchSound() { PlayAudio(_switchButtonEvent); }

    void PlayTabButtonSound() { PlayAudio(_tabButtonEvent); }

    void PlayWarningSound() { PlayAudio(_warningEvent); }

protected:
    void Start() override { StartAudio(); }

    void OnDestroy() override { StopAudio(); }

private:
    AudioEvent* _bagAppearEvent = nullptr;
    AudioEvent* _bagOpenEvent = nullptr;
    AudioEvent* _collectEvent = nullptr;
    AudioEvent* _collectGemsEvent = nullptr;
    AudioEvent* _expansionEvent = nullptr;
    AudioEvent* _levelMultiplierEvent = nullptr;
    AudioEvent* _softCurrencySpendEvent = nullptr;
    AudioEvent* _temporaryBoostMultiplierEvent = nullptr;
    AudioEvent* _spinWheelEvent = nullptr;
    AudioEvent* _upgradeSpecialImprovementEvent = nullptr;
    AudioEvent* _upgradeLastSpecialImprovementEvent = nullptr;
    AudioEvent* _panelCloseEvent = nullptr;
    AudioEvent* _panelOpenEvent = nullptr;
    AudioEvent* _switchButtonEvent = nullptr;
    AudioEvent* _tabButtonEvent = nullptr;
};

/// The fishing scene's music and sounds.
class FishingGameAudioController final : public Framework::SerializedSingleton<FishingGameAudioController>,
                                         public SceneAudioController
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    /// Plays the launch sound 1.1 s after the hook launch begins (dropped with this object).
    void PlayLaunchHookSound();

    void PlayHookEntersSeaSound() { PlayAudio(_hookEntersSeaEvent); }

    void PlayHookFishSound() { PlayAudio(_hookFishEvent); }

    void PlayReelHookButtonSound() { _reelHookSfx = PlayAudio(_reelHookEvent); }

    /// Stops the reel sound at once, without a fade.
    void StopReelHookButtonSound();

    void PlayMissionCompleteSound() { PlayAudio(_missionCompleteEvent); }

    void PlaySpecialRewardSound() { PlayAudio(_specialRewardEvent); }

    void PlayCloseButtonSound() { PlayAudio(_closeButtonEvent); }

    void PlayWarningSound() { PlayAudio(_warningEvent); }

    void PlayGenericButtonSound() { PlayAudio(_genericButtonEvent); }

    // The chest animation calls these; the chest has no sounds of its own.
    void PlayChestDropSound() { }

    void PlayChestOpenSound() { }

    void PlayChestJumpSound() { }

    void PlayGoAwayChestSound() { }

protected:
    void Start() override { StartAudio(); }

    void OnDestroy() override { StopAudio(); }

private:
    AudioEvent* _launchHookEvent = nullptr;
    AudioEvent* _hookEntersSeaEvent = nullptr;
    AudioEvent* _hookFishEvent = nullptr;
    AudioEvent* _reelHookEvent = nullptr;
    std::shared_ptr<IAudioPlayerController> _reelHookSfx;
};

} // namespace Services::Audio
