/*
 * Holds the single audio manager of an engine run and forwards its calls to the provider; it also
 * lets a scene object play a sound event when enabled and stop it when disabled. Awake claims the
 * place by storing the engine's generation and then sets up the provider, while a later manager
 * finds the place taken and destroys its own object. OnDestroy gives the place back only for the
 * manager that claimed it.
 */
#include "services/audio/AudioManager.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "services/audio/AudioEvent.h"

#include <string>

namespace Services::Audio {

void AudioManager::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("globalManager", _globalManager);
    const Platform::FieldReader provider = fields.Child("provider");
    if (provider.IsValid())
    {
        // The engine's player is the only provider there is; another name is a mistake in the data.
        if (std::string type; provider.Read("type", type) && type != "EngineAudioProvider")
        {
            provider.Error("names the unknown audio provider '" + type + "'; the engine's player plays");
        }
        // Settings may sit under "data" or directly in the provider entry; an unknown type is
        // reported, but its settings are still read.
        _provider->Read(provider.Has("data") ? provider.Child("data") : provider);
    }
}

bool AudioManager::IsInstantiated()
{
    // Comparing generations makes a mark left under another generation count for nothing, so a new
    // engine can have its manager without a reset.
    return Platform::Engine::HasCurrent() && s_instantiatedGeneration == Platform::Engine::Current().Generation();
}

void AudioManager::Awake()
{
    auto& engine = Platform::Engine::Current();
    if (IsInstantiated())
    {
        engine.Destroy(GetGameObject());
        return;
    }
    s_instantiatedGeneration = engine.Generation();
    _owner = true;
    if (_globalManager)
    {
        engine.GetScenes().DontDestroyOnLoad(GetGameObject());
    }
    _provider->SetContainers(&GetGameObject());
    _provider->Setup();
}

void AudioManager::OnDestroy()
{
    if (!_owner)
    {
        return;
    }
    // A global manager lives as long as the process; only the end of the engine takes it.
    if (_globalManager && Platform::Engine::HasCurrent() && !Platform::Engine::Current().GetApplication().IsQuitting())
    {
        return;
    }
    _provider->Dispose();
    s_instantiatedGeneration = 0;
}

void AudioManager::SetMute(bool mute)
{
    _provider->SetMute(mute);
}

void AudioManager::SetGroupMute(IAudioGroup* group, bool mute)
{
    _provider->SetGroupMute(group, mute);
}

void AudioManager::SetGroupVolume(IAudioGroup* group, float volume)
{
    _provider->SetGroupVolume(group, volume);
}

std::shared_ptr<IAudioPlayerController> AudioManager::Play(AudioEvent* audioEvent)
{
    return _provider->Play(audioEvent);
}

std::shared_ptr<IAudioPlayerController> AudioManager::Play(AudioEvent* audioEvent, float fadeDuration)
{
    return _provider->Play(audioEvent, fadeDuration);
}

void AudioEventEmitter::Deserialize(const Platform::FieldReader& fields)
{
    fields.ReadAsset("audioEvent", _audioEvent);
    fields.Read("playOnEnable", _playOnEnable);
    fields.Read("playWithFade", _playWithFade);
    fields.Read("playFadeDuration", _playFadeDuration);
    fields.Read("stopOnDisable", _stopOnDisable);
    fields.Read("stopWithFade", _stopWithFade);
    fields.Read("stopFadeDuration", _stopFadeDuration);
}

void AudioEventEmitter::OnEnable()
{
    if (_playOnEnable)
    {
        Play();
    }
}

void AudioEventEmitter::OnDisable()
{
    if (_stopOnDisable)
    {
        Stop();
    }
}

void AudioEventEmitter::Play()
{
    if (_audioEvent == nullptr)
    {
        return;
    }
    // Keeps the controller of the latest playback alone, so Stop acts on that one; it is null when
    // the event cannot play, and Stop then does nothing.
    _audioController = _playWithFade ? _audioEvent->Play(_playFadeDuration) : _audioEvent->Play();
}

void AudioEventEmitter::Stop()
{
    if (!_audioController)
    {
        return;
    }
    if (_stopWithFade)
    {
        _audioController->Stop(_stopFadeDuration);
    }
    else
    {
        _audioController->Stop();
    }
    // Dropping the controller makes a second Stop, such as OnDisable after a manual one, do
    // nothing.
    _audioController.reset();
}

} // namespace Services::Audio
