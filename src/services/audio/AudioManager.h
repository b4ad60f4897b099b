#pragma once

#include "platform/scene/Component.h"
#include "services/audio/EngineAudioProvider.h"

#include <memory>

namespace Services::Audio {

/// The scene's entry to sound: owns the audio provider and forwards to it. One exists per process
/// at a time; a second one destroys its own object. A global manager survives scene changes and
/// never disposes its provider. Main thread only.
class AudioManager final : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    void SetMute(bool mute);
    void SetGroupMute(IAudioGroup* group, bool mute);
    void SetGroupVolume(IAudioGroup* group, float volume);
    std::shared_ptr<IAudioPlayerController> Play(AudioEvent* audioEvent);
    std::shared_ptr<IAudioPlayerController> Play(AudioEvent* audioEvent, float fadeDuration);

    EngineAudioProvider* Provider() const { return _provider.get(); }

    /// Whether a manager is alive in this process (for the current engine).
    static bool IsInstantiated();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<EngineAudioProvider> _provider = std::make_unique<EngineAudioProvider>();
    bool _globalManager = false;
    bool _owner = false;
    /// The engine generation in which a manager is alive (0: none).
    static inline uint64_t s_instantiatedGeneration = 0;
};

/// Plays its sound event when enabled and stops it when disabled, as its fields say.
class AudioEventEmitter final : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    void Play();
    void Stop();

    IAudioPlayerController* Current() const { return _audioController.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioEvent* _audioEvent = nullptr;
    bool _playOnEnable = false;
    bool _playWithFade = false;
    float _playFadeDuration = 0.2f;
    bool _stopOnDisable = false;
    bool _stopWithFade = false;
    float _stopFadeDuration = 0.2f;
    std::shared_ptr<IAudioPlayerController> _audioController;
};

} // namespace Services::Audio
