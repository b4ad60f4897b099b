#pragma once

#include "platform/scene/DataAsset.h"
#include "services/audio/AudioInterfaces.h"

#include <memory>

namespace Services::Audio {

class EngineAudioGroup;

/// A named sound: its player (how a clip is chosen, one-shot or looping) and the group it plays
/// through. Stored as `{"player": {"type": "OneShotEngineAudioPlayer" | "LoopEngineAudioPlayer",
/// "data": {...}}, "audioGroup": "<group asset>"}`. Main thread only.
class AudioEvent final : public Platform::DataAsset
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    void Setup(IAudioProvider* provider);
    /// The playback, or null when the event has no player or no provider yet.
    std::shared_ptr<IAudioPlayerController> Play();
    std::shared_ptr<IAudioPlayerController> Play(float fadeDuration);
    void Dispose();

    IAudioPlayer* Player() const { return _player.get(); }

    IAudioGroup* Group() const;

private:
    std::unique_ptr<IAudioPlayer> _player;
    EngineAudioGroup* _audioGroup = nullptr;
    IAudioProvider* _provider = nullptr;
};

} // namespace Services::Audio
