/*
 * Owns the device sources that sound events play on and passes mute, volume and play requests to
 * the groups and events. Read fills the lists, Setup then connects each group and event to this
 * provider and creates the sources, and Dispose breaks those links and stops the sources. Players
 * come back through GetAudioSource or OneShotAudioSource when they start a sound.
 */
#include "services/audio/EngineAudioProvider.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "services/audio/AudioEvent.h"
#include "services/audio/EngineAudioGroup.h"

#include <algorithm>

namespace Services::Audio {

namespace {

Platform::Audio::AudioDevice& Device()
{
    return Platform::Engine::Current().GetAudio();
}

} // namespace

void EngineAudioProvider::Read(const Platform::FieldReader& fields)
{
    fields.Read("audioMixers", _audioMixers);
    fields.ReadAssetList("audioGroups", _audioGroups);
    fields.ReadAssetList("audioEvents", _audioEvents);
    fields.Read("preloadedAudioSources", _preloadedAudioSources);
    // Bounds the loop in Setup: -3 becomes 0 and 200 becomes 64. With 0 the pool starts empty and
    // the first request creates a source.
    _preloadedAudioSources = std::clamp(_preloadedAudioSources, 0, 64);
}

// Meant to run once after Read, since each run creates another shared source and adds more to the
// pool.
void EngineAudioProvider::Setup()
{
    for (EngineAudioGroup* group : _audioGroups)
    {
        if (group != nullptr)
        {
            group->Setup(this);
        }
    }
    for (AudioEvent* audioEvent : _audioEvents)
    {
        if (audioEvent != nullptr)
        {
            audioEvent->Setup(this);
        }
    }
    auto& device = Device();
    _oneShotAudioSource = device.CreateSource();
    device.SetLoop(_oneShotAudioSource, false);
    for (int i = 0; i < _preloadedAudioSources; ++i)
    {
        const auto source = device.CreateSource();
        device.SetLoop(source, false);
        _audioSources.push_back(source);
    }
}

// The source is not reserved: until the caller starts it, another call can return the same one. A
// reused source keeps the settings of its last sound.
Platform::Audio::SourceId EngineAudioProvider::GetAudioSource()
{
    auto& device = Device();
    for (const auto source : _audioSources)
    {
        if (!device.IsPlaying(source))
        {
            return source;
        }
    }
    const auto source = device.CreateSource();
    device.SetLoop(source, false);
    _audioSources.push_back(source);
    return source;
}

void EngineAudioProvider::SetMute(bool mute)
{
    auto& device = Device();
    for (const std::string& mixer : _audioMixers)
    {
        // Only the master parameter changes, so the groups keep their own levels and mute states,
        // and nothing is saved.
        device.SetMixerParameter(mixer, "MasterVolume", mute ? Platform::Audio::kSilentDecibels : 0.0f);
    }
}

void EngineAudioProvider::SetGroupMute(IAudioGroup* group, bool mute)
{
    if (group != nullptr)
    {
        group->SetMute(mute);
    }
}

void EngineAudioProvider::SetGroupVolume(IAudioGroup* group, float volume)
{
    if (group != nullptr)
    {
        group->SetVolume(volume);
    }
}

std::shared_ptr<IAudioPlayerController> EngineAudioProvider::Play(AudioEvent* audioEvent)
{
    return audioEvent != nullptr ? audioEvent->Play() : nullptr;
}

std::shared_ptr<IAudioPlayerController> EngineAudioProvider::Play(AudioEvent* audioEvent, float fadeDuration)
{
    return audioEvent != nullptr ? audioEvent->Play(fadeDuration) : nullptr;
}

void EngineAudioProvider::Dispose()
{
    for (EngineAudioGroup* group : _audioGroups)
    {
        if (group != nullptr)
        {
            group->Dispose();
        }
    }
    for (AudioEvent* audioEvent : _audioEvents)
    {
        if (audioEvent != nullptr)
        {
            audioEvent->Dispose();
        }
    }
    // The links above can be cleared without an engine, but stopping sources needs its audio
    // device.
    if (Platform::Engine::HasCurrent())
    {
        auto& device = Device();
        device.Stop(_oneShotAudioSource);
        for (const auto source : _audioSources)
        {
            device.Stop(source);
        }
    }
}

} // namespace Services::Audio
