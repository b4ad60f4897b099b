#pragma once

#include <memory>

namespace Services::Audio {

class AudioEvent;
class IAudioGroup;
class IAudioProvider;

/// How a player picks the clip of each play.
enum class EClipMode : int
{
    Single = 0,
    Random = 1,
    SequentialLoop = 2,
    SequentialAndRepeatLast = 3,
};

/// One playback of a sound event, which can be stopped with or without a fade.
class IAudioPlayerController
{
public:
    virtual ~IAudioPlayerController() = default;
    virtual void Play() = 0;
    virtual void Play(float fadeDuration) = 0;
    /// Stops at once; nothing happens when nothing plays.
    virtual void Stop() = 0;
    /// Fades to silence over `fadeDuration` seconds, then stops.
    virtual void Stop(float fadeDuration) = 0;
};

/// A mixer group whose mute state and volume are kept in the preferences.
class IAudioGroup
{
public:
    virtual ~IAudioGroup() = default;
    virtual bool IsMute() const = 0;
    /// Sets the volume from a scale of 0 to 1 (clamped).
    virtual void SetVolume(float volumeScale) = 0;
    virtual void SetMute(bool mute) = 0;
};

/// How a sound event chooses and plays its clips.
class IAudioPlayer
{
public:
    virtual ~IAudioPlayer() = default;
    virtual void Setup(IAudioProvider* provider, IAudioGroup* group) = 0;
    virtual std::shared_ptr<IAudioPlayerController> Play() = 0;
    virtual std::shared_ptr<IAudioPlayerController> Play(float fadeDuration) = 0;
    virtual void Dispose() = 0;
};

/// The scene's sound: plays events, mutes everything or one group.
class IAudioProvider
{
public:
    virtual ~IAudioProvider() = default;
    virtual void Setup() = 0;
    virtual void SetMute(bool mute) = 0;
    virtual void SetGroupMute(IAudioGroup* group, bool mute) = 0;
    virtual void SetGroupVolume(IAudioGroup* group, float volume) = 0;
    virtual std::shared_ptr<IAudioPlayerController> Play(AudioEvent* audioEvent) = 0;
    virtual std::shared_ptr<IAudioPlayerController> Play(AudioEvent* audioEvent, float fadeDuration) = 0;
    virtual void Dispose() = 0;
};

} // namespace Services::Audio
