/*
 * Builds a sound's player from its stored type name and forwards playing to it. Deserialize
 * creates the player, Setup gives it the provider and group, and only then can Play return a
 * playback; Dispose ends that until the next Setup.
 */
#include "services/audio/AudioEvent.h"

#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "services/audio/EngineAudioGroup.h"
#include "services/audio/EngineAudioPlayer.h"

namespace Services::Audio {

namespace {
constexpr std::string_view kLogClass = "AudioEvent";
}

void AudioEvent::Deserialize(const Platform::FieldReader& fields)
{
    fields.ReadAsset("audioGroup", _audioGroup);
    const Platform::FieldReader player = fields.Child("player");
    // Without a player entry no player is created, and Play on a fresh event returns null.
    if (!player.IsValid())
    {
        return;
    }
    std::string type;
    player.Read("type", type);
    std::unique_ptr<EngineAudioPlayer> created;
    if (type == "OneShotEngineAudioPlayer")
    {
        created = std::make_unique<OneShotEngineAudioPlayer>();
    }
    else if (type == "LoopEngineAudioPlayer")
    {
        created = std::make_unique<LoopEngineAudioPlayer>();
    }
    else
    {
        Framework::Log::Error(kLogClass, "The sound {0} has a player of unknown type \"{1}\"", Key(), type);
        return;
    }
    // Read is not part of IAudioPlayer, so the data goes in before the player is stored under that
    // interface.
    created->Read(player.Child("data"));
    _player = std::move(created);
}

IAudioGroup* AudioEvent::Group() const
{
    return _audioGroup;
}

void AudioEvent::Setup(IAudioProvider* provider)
{
    _provider = provider;
    if (_player)
    {
        _player->Setup(provider, _audioGroup);
    }
}

std::shared_ptr<IAudioPlayerController> AudioEvent::Play()
{
    if (!_player || _provider == nullptr)
    {
        return nullptr;
    }
    return _player->Play();
}

std::shared_ptr<IAudioPlayerController> AudioEvent::Play(float fadeDuration)
{
    if (!_player || _provider == nullptr)
    {
        return nullptr;
    }
    return _player->Play(fadeDuration);
}

void AudioEvent::Dispose()
{
    if (_player)
    {
        _player->Dispose();
    }
    // The player object stays, so the null provider is what makes Play return null from here on.
    _provider = nullptr;
}

} // namespace Services::Audio
