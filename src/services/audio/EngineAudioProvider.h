#pragma once

#include "platform/audio/AudioDevice.h"
#include "services/audio/AudioInterfaces.h"

#include <string>
#include <vector>

namespace Platform {
class FieldReader;
class GameObject;
} // namespace Platform

namespace Services::Audio {

class EngineAudioGroup;

/// Plays the scene's sound events on the engine's audio: one shared source for one-shot sounds
/// and a pool of sources for looping ones that grows when every pooled source plays and never
/// shrinks. Main thread only.
class EngineAudioProvider final : public IAudioProvider
{
public:
    void Read(const Platform::FieldReader& fields);

    /// The object that receives the listener (the manager's own object).
    void SetContainers(Platform::GameObject* listenerContainer) { _audioListenerContainer = listenerContainer; }

    void Setup() override;
    void SetMute(bool mute) override;
    void SetGroupMute(IAudioGroup* group, bool mute) override;
    void SetGroupVolume(IAudioGroup* group, float volume) override;
    std::shared_ptr<IAudioPlayerController> Play(AudioEvent* audioEvent) override;
    std::shared_ptr<IAudioPlayerController> Play(AudioEvent* audioEvent, float fadeDuration) override;
    void Dispose() override;

    /// The first pooled source that does not play; a new one when all play.
    Platform::Audio::SourceId GetAudioSource();

    Platform::Audio::SourceId OneShotAudioSource() const { return _oneShotAudioSource; }

    size_t PoolSize() const { return _audioSources.size(); }

    const std::vector<EngineAudioGroup*>& Groups() const { return _audioGroups; }

    const std::vector<AudioEvent*>& Events() const { return _audioEvents; }

private:
    std::vector<std::string> _audioMixers;
    std::vector<EngineAudioGroup*> _audioGroups;
    std::vector<AudioEvent*> _audioEvents;
    Platform::GameObject* _audioListenerContainer = nullptr;
    int _preloadedAudioSources = 1;
    Platform::Audio::SourceId _oneShotAudioSource = 0;
    std::vector<Platform::Audio::SourceId> _audioSources;
};

} // namespace Services::Audio
