#pragma once

#include "platform/scene/DataAsset.h"
#include "services/audio/AudioInterfaces.h"

#include <string>

namespace Services::Audio {

class EngineAudioProvider;

/// A group of the engine's mixer ("Music", "Sfx"): its volume parameter in decibels and its mute
/// state, both remembered in the preferences under the group's name. Main thread only.
class EngineAudioGroup final : public Platform::DataAsset, public IAudioGroup
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    bool IsMute() const override { return _isMute; }

    void SetVolume(float volumeScale) override;
    void SetMute(bool mute) override;

    /// The current level in decibels (-80 when the scale is 0).
    float Volume() const { return _volume; }

    float VolumeScale() const { return _volumeScale; }

    void Dispose() { _provider = nullptr; }

    /// Reads the remembered mute state and volume, and applies them to the mixer.
    void Setup(EngineAudioProvider* provider);

    /// The mixer group's name.
    const std::string& Group() const { return _group; }

    /// The mixer the group belongs to.
    const std::string& Mixer() const { return _mixer; }

    std::string MuteKey() const { return _group + "Mute"; }

    std::string VolumeScaleKey() const { return _group + "VolumeScale"; }

    std::string VolumeKey() const { return _group + "Volume"; }

private:
    void ApplyToMixer();

    std::string _group;
    std::string _mixer = "Game";
    EngineAudioProvider* _provider = nullptr;
    bool _isMute = false;
    float _volume = 0.0f;
    float _volumeScale = 1.0f;
};

} // namespace Services::Audio
