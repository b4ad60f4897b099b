#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/core/Object.h"
#include "platform/time/Scheduler.h"
#include "services/audio/AudioInterfaces.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class FieldReader;
}

namespace Services::Audio {

class EngineAudioGroup;
class EngineAudioPlayer;
class EngineAudioProvider;

/// One playback on an engine source. Fades run on the main loop and are dropped with the
/// controller. Main thread only.
class EngineAudioPlayerController : public IAudioPlayerController,
                                    public std::enable_shared_from_this<EngineAudioPlayerController>
{
public:
    explicit EngineAudioPlayerController(EngineAudioPlayer& model);
    ~EngineAudioPlayerController() override;
    EngineAudioPlayerController(const EngineAudioPlayerController&) = delete;
    EngineAudioPlayerController& operator=(const EngineAudioPlayerController&) = delete;

    void Play() override;
    void Play(float fadeDuration) override;
    void Stop() override;
    void Stop(float fadeDuration) override;

    /// The source in use (0 when none).
    Platform::Audio::SourceId Source() const { return _audioSource; }

    bool IsFading() const { return _fadeTween.IsValid(); }

protected:
    virtual void PlayClip(Platform::Audio::SourceId source, Platform::Audio::ClipId clip);
    void KillFadeTween();
    /// Moves the source's volume to `target` over `duration` seconds, then runs `done`.
    void Fade(float target, float duration, bool keepAlive, std::function<void()> done);

    EngineAudioPlayer& _model;
    Platform::Audio::SourceId _audioSource = 0;

private:
    Platform::ScheduleHandle _fadeTween;
    Platform::Object _life;
};

/// Music and ambience: the clip loops on a pooled source until stopped.
class LoopEngineAudioPlayerController final : public EngineAudioPlayerController
{
public:
    using EngineAudioPlayerController::EngineAudioPlayerController;

protected:
    void PlayClip(Platform::Audio::SourceId source, Platform::Audio::ClipId clip) override;
};

/// Sound effects: played once on the shared one-shot source, so they overlap.
class OneShotEngineAudioPlayerController final : public EngineAudioPlayerController
{
public:
    using EngineAudioPlayerController::EngineAudioPlayerController;

protected:
    void PlayClip(Platform::Audio::SourceId source, Platform::Audio::ClipId clip) override;
};

/// Chooses the clip, volume and pitch of each play of a sound event. Main thread only.
class EngineAudioPlayer : public IAudioPlayer
{
public:
    /// Reads the player's fields; clips are file names under the assets folder.
    void Read(const Platform::FieldReader& fields);

    void Setup(IAudioProvider* provider, IAudioGroup* group) override;
    std::shared_ptr<IAudioPlayerController> Play() override;
    std::shared_ptr<IAudioPlayerController> Play(float fadeDuration) override;
    void Dispose() override;

    virtual Platform::Audio::SourceId GetAudioSource();
    Platform::Audio::ClipId GetClip();
    float GetVolume() const;
    float GetPitch() const;

    EngineAudioProvider* Provider() const { return _audioProvider; }

    EngineAudioGroup* AudioGroup() const { return _audioGroup; }

    EClipMode ClipMode() const { return _clipMode; }

protected:
    virtual std::shared_ptr<EngineAudioPlayerController> CreateAudioController() = 0;

private:
    Platform::Audio::ClipId LoadClip(const std::string& file) const;

    EClipMode _clipMode = EClipMode::Single;
    std::string _clip;
    std::vector<std::string> _clips;
    float _volume = 1.0f;
    bool _useRandomVolume = false;
    float _volumeVariation = 0.0f;
    float _pitch = 1.0f;
    bool _useRandomPitch = false;
    float _pitchVariation = 0.0f;
    EngineAudioProvider* _audioProvider = nullptr;
    EngineAudioGroup* _audioGroup = nullptr;
    size_t _currentClipIndex = 0;
};

/// Plays its clip looping (music, ambience).
class LoopEngineAudioPlayer final : public EngineAudioPlayer
{
protected:
    std::shared_ptr<EngineAudioPlayerController> CreateAudioController() override;
};

/// Plays its clip once on the shared source (sound effects).
class OneShotEngineAudioPlayer final : public EngineAudioPlayer
{
public:
    Platform::Audio::SourceId GetAudioSource() override;

protected:
    std::shared_ptr<EngineAudioPlayerController> CreateAudioController() override;
};

} // namespace Services::Audio
