/*
 * Turns a group's mute flag and 0 to 1 volume scale into one decibel parameter on its mixer, and
 * writes each change to the preferences.
 */
#include "services/audio/EngineAudioGroup.h"

#include "platform/app/Engine.h"
#include "platform/audio/AudioDevice.h"
#include "platform/io/FieldReader.h"

#include <algorithm>
#include <cmath>

namespace Services::Audio {

void EngineAudioGroup::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("group", _group);
    fields.Read("mixer", _mixer);
    if (_group.empty())
    {
        // The preference and mixer keys are built from this name, so it must be filled before
        // Setup.
        _group = Key();
    }
}

void EngineAudioGroup::Setup(EngineAudioProvider* provider)
{
    _provider = provider;
    auto& preferences = Platform::Engine::Current().GetPreferences();
    // Mute is restored before volume, so a muted group stays silent while SetVolume only stores
    // its level.
    if (preferences.HasKey(MuteKey()))
    {
        SetMute(preferences.GetInt(MuteKey()) == 1);
    }
    SetVolume(preferences.GetFloat(VolumeScaleKey(), 1.0f));
}

void EngineAudioGroup::SetMute(bool mute)
{
    if (mute == _isMute)
    {
        return;
    }
    _isMute = mute;
    ApplyToMixer();
    Platform::Engine::Current().GetPreferences().SetInt(MuteKey(), mute ? 1 : 0);
}

void EngineAudioGroup::SetVolume(float volumeScale)
{
    // Infinity and NaN become 0, not 1. A scale of 0.5 gives about -6 dB; 0 has no logarithm,
    // hence the fixed silent level.
    const float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 0.0f;
    _volumeScale = scale;
    _volume = scale <= 0.0f ? Platform::Audio::kSilentDecibels : 20.0f * std::log10(scale);
    if (!_isMute)
    {
        ApplyToMixer();
    }
    Platform::Engine::Current().GetPreferences().SetFloat(VolumeScaleKey(), scale);
}

void EngineAudioGroup::ApplyToMixer()
{
    Platform::Engine::Current().GetAudio().SetMixerParameter(
        _mixer, VolumeKey(), _isMute ? Platform::Audio::kSilentDecibels : _volume);
}

} // namespace Services::Audio
