/*
 * Plays clips on device sources and fades their volume. An EngineAudioPlayer holds the settings of
 * a sound and creates a controller for each play; the controller asks it back for a source, clip,
 * volume and pitch, then starts the sound through the virtual PlayClip. Looping players take a
 * source from the provider's pool, while one-shot players use the shared one. Setup must come
 * before Play, because without a provider the source is 0 and nothing sounds. A controller refers
 * to its player without owning it, so the player must outlive any call to the controller's Play.
 */
#include "services/audio/EngineAudioPlayer.h"

#include "framework/rewards/RandomHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "services/audio/EngineAudioGroup.h"
#include "services/audio/EngineAudioProvider.h"

#include <algorithm>

namespace Services::Audio {

namespace {

Platform::Audio::AudioDevice& Device()
{
    return Platform::Engine::Current().GetAudio();
}

} // namespace

EngineAudioPlayerController::EngineAudioPlayerController(EngineAudioPlayer& model)
    : _model(model)
{ }

EngineAudioPlayerController::~EngineAudioPlayerController()
{
    // The fade callback uses a raw pointer to this object, so it must be cancelled before the
    // object goes.
    KillFadeTween();
}

// The route, volume and pitch are set before the clip starts, so the first samples already use
// them. With no source the controller stays valid but silent, and a later Stop does nothing.
void EngineAudioPlayerController::Play()
{
    _audioSource = _model.GetAudioSource();
    if (_audioSource == 0)
    {
        return;
    }
    auto& device = Device();
    if (EngineAudioGroup* group = _model.AudioGroup())
    {
        device.SetRoute(_audioSource, group->Mixer(), group->VolumeKey());
    }
    device.SetVolume(_audioSource, _model.GetVolume());
    device.SetPitch(_audioSource, _model.GetPitch());
    PlayClip(_audioSource, _model.GetClip());
}

void EngineAudioPlayerController::Play(float fadeDuration)
{
    _audioSource = _model.GetAudioSource();
    if (_audioSource == 0)
    {
        return;
    }
    auto& device = Device();
    if (EngineAudioGroup* group = _model.AudioGroup())
    {
        device.SetRoute(_audioSource, group->Mixer(), group->VolumeKey());
    }
    // Starting at zero keeps the clip from being heard at the source's previous volume before the
    // first fade step.
    device.SetVolume(_audioSource, 0.0f);
    device.SetPitch(_audioSource, _model.GetPitch());
    PlayClip(_audioSource, _model.GetClip());
    KillFadeTween();
    // This fade does not hold the controller: if the caller drops it, the fade is cancelled and
    // the volume stays where it had got to.
    Fade(_model.GetVolume(), fadeDuration, false, nullptr);
}

void EngineAudioPlayerController::Stop()
{
    if (_audioSource == 0)
    {
        return;
    }
    auto& device = Device();
    device.Stop(_audioSource);
    device.SetClip(_audioSource, 0);
    // Forgetting the source makes a second Stop harmless, which matters once the pool has given
    // that source to another sound.
    _audioSource = 0;
}

void EngineAudioPlayerController::Stop(float fadeDuration)
{
    if (_audioSource == 0)
    {
        return;
    }
    // A fade-in may still be running; two fades would write different volumes to the same source
    // every frame.
    KillFadeTween();
    // The fade keeps this playback alive, so a caller may drop it and the sound still ends.
    Fade(0.0f, fadeDuration, true, [this]() { Stop(); });
}

void EngineAudioPlayerController::PlayClip(Platform::Audio::SourceId source, Platform::Audio::ClipId clip)
{
    auto& device = Device();
    device.SetClip(source, clip);
    device.Play(source);
}

void EngineAudioPlayerController::KillFadeTween()
{
    // A controller can be destroyed after the engine is gone; then there is no scheduler to ask
    // and only the handle is cleared.
    if (_fadeTween.IsValid() && Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_fadeTween);
    }
    _fadeTween = {};
}

void EngineAudioPlayerController::Fade(float target, float duration, bool keepAlive, std::function<void()> done)
{
    auto& engine = Platform::Engine::Current();
    const Platform::Audio::SourceId source = _audioSource;
    // Starting from the current volume lets a fade-out that interrupts a fade-in continue from the
    // level reached, without a jump.
    const float start = engine.GetAudio().Volume(source);
    // Written as a negation so that NaN also takes this path, as do zero and negative durations:
    // the target is set at once and `done` runs before Fade returns.
    if (!(duration > 0.0f))
    {
        engine.GetAudio().SetVolume(source, target);
        if (done)
        {
            done();
        }
        return;
    }
    // Fades count real time, so a paused game still fades its music out.
    const double begin = engine.GetTime().RealtimeSinceStartup();
    std::shared_ptr<EngineAudioPlayerController> self;
    if (keepAlive)
    {
        // The callback's copy of this pointer keeps the controller alive until the fade ends. It
        // needs a controller owned by a shared_ptr, which the CreateAudioController overrides
        // provide.
        self = shared_from_this();
    }
    _fadeTween = engine.GetScheduler().EveryFrame(
        [this, self, source, start, target, duration, begin, done = std::move(done)]() {
            auto& now = Platform::Engine::Current();
            const double t = std::min(1.0, (now.GetTime().RealtimeSinceStartup() - begin) / duration);
            // Linear steps: from 0.8 to 0 over 0.2 s, 0.05 s gives t = 0.25 and a volume of 0.6.
            // Capping t at 1 makes a late frame land exactly on the target.
            now.GetAudio().SetVolume(source, static_cast<float>(start + (target - start) * t));
            if (t < 1.0)
            {
                return true;
            }
            // Cleared before `done` runs, so IsFading is already false there and the finished fade
            // is not cancelled later.
            _fadeTween = {};
            if (done)
            {
                done();
            }
            return false;
        },
        &_life);
}

void LoopEngineAudioPlayerController::PlayClip(Platform::Audio::SourceId source, Platform::Audio::ClipId clip)
{
    // The provider creates pooled sources with looping off, so it is switched on here before the
    // clip starts.
    Device().SetLoop(source, true);
    EngineAudioPlayerController::PlayClip(source, clip);
}

void OneShotEngineAudioPlayerController::PlayClip(Platform::Audio::SourceId source, Platform::Audio::ClipId clip)
{
    // Leaves the source's own clip alone, since replacing it would disturb other sounds on the
    // shared source.
    Device().PlayOneShot(source, clip);
}

void EngineAudioPlayer::Read(const Platform::FieldReader& fields)
{
    fields.ReadEnum("clipMode", _clipMode);
    fields.Read("clip", _clip);
    fields.Read("clips", _clips);
    fields.Read("volume", _volume);
    fields.Read("useRandomVolume", _useRandomVolume);
    fields.Read("volumeVariation", _volumeVariation);
    fields.Read("pitch", _pitch);
    fields.Read("useRandomPitch", _useRandomPitch);
    fields.Read("pitchVariation", _pitchVariation);
}

void EngineAudioPlayer::Setup(IAudioProvider* provider, IAudioGroup* group)
{
    // A null or an object of another type ends up as null here: without a provider plays are
    // silent, and without a group the source is not routed.
    _audioProvider = dynamic_cast<EngineAudioProvider*>(provider);
    _audioGroup = dynamic_cast<EngineAudioGroup*>(group);
}

std::shared_ptr<IAudioPlayerController> EngineAudioPlayer::Play()
{
    auto controller = CreateAudioController();
    controller->Play();
    return controller;
}

std::shared_ptr<IAudioPlayerController> EngineAudioPlayer::Play(float fadeDuration)
{
    auto controller = CreateAudioController();
    controller->Play(fadeDuration);
    return controller;
}

void EngineAudioPlayer::Dispose()
{
    _audioProvider = nullptr;
    _audioGroup = nullptr;
}

Platform::Audio::SourceId EngineAudioPlayer::GetAudioSource()
{
    return _audioProvider != nullptr ? _audioProvider->GetAudioSource() : 0;
}

Platform::Audio::ClipId EngineAudioPlayer::LoadClip(const std::string& file) const
{
    if (file.empty())
    {
        return 0;
    }
    auto& engine = Platform::Engine::Current();
    return engine.GetAudio().LoadClip(engine.AssetsDir() / file);
}

// Each call counts as one play: the sequential modes advance their index, so call it once per
// sound. Clip 0 means there is nothing to play.
Platform::Audio::ClipId EngineAudioPlayer::GetClip()
{
    switch (_clipMode)
    {
        case EClipMode::Single:
            return LoadClip(_clip);
        case EClipMode::Random:
            if (_clips.empty())
            {
                return 0;
            }
            return LoadClip(Framework::RandomHelper::Pick(_clips));
        case EClipMode::SequentialLoop:
        {
            if (_clips.empty())
            {
                return 0;
            }
            // The index is capped in case the list was read again and became shorter. Three clips
            // play as 0, 1, 2, 0, 1 and so on.
            const std::string& clip = _clips[std::min(_currentClipIndex, _clips.size() - 1)];
            _currentClipIndex = (_currentClipIndex + 1) % _clips.size();
            return LoadClip(clip);
        }
        case EClipMode::SequentialAndRepeatLast:
        {
            if (_clips.empty())
            {
                return 0;
            }
            const std::string& clip = _clips[std::min(_currentClipIndex, _clips.size() - 1)];
            // The index stops at the end, so three clips play as 0, 1, 2, 2, 2.
            if (_currentClipIndex + 1 < _clips.size())
            {
                ++_currentClipIndex;
            }
            return LoadClip(clip);
        }
    }
    return 0;
}

// Rolls anew on each call: a volume of 0.8 with a variation of 0.1 gives a value from 0.7 to 0.9.
// The sum is not clamped here.
float EngineAudioPlayer::GetVolume() const
{
    float volume = _volume;
    if (_useRandomVolume)
    {
        volume += Framework::RandomHelper::Range(-_volumeVariation, _volumeVariation);
    }
    return volume;
}

float EngineAudioPlayer::GetPitch() const
{
    float pitch = _pitch;
    if (_useRandomPitch)
    {
        pitch += Framework::RandomHelper::Range(-_pitchVariation, _pitchVariation);
    }
    return pitch;
}

std::shared_ptr<EngineAudioPlayerController> LoopEngineAudioPlayer::CreateAudioController()
{
    return std::make_shared<LoopEngineAudioPlayerController>(*this);
}

Platform::Audio::SourceId OneShotEngineAudioPlayer::GetAudioSource()
{
    return Provider() != nullptr ? Provider()->OneShotAudioSource() : 0;
}

std::shared_ptr<EngineAudioPlayerController> OneShotEngineAudioPlayer::CreateAudioController()
{
    return std::make_shared<OneShotEngineAudioPlayerController>(*this);
}

} // namespace Services::Audio
