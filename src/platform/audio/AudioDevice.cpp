/*
 * Turns numbered clips and sources into calls on a sound output. A clip id leads through
 * _outputClips to the output's own number, and a source remembers the channel of its main clip
 * apart from those of its one-shots. Volume, route and mixer changes end in ApplyGain, which sends
 * the new gain to channels already started, while Play and PlayOneShot pass it at the start. An
 * unknown source id is ignored by setters and gives a default from getters.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/core/LogSink.h"

#include <algorithm>
#include <cmath>

namespace Platform::Audio {

namespace {

constexpr std::string_view kLogClass = "AudioDevice";

/// Keeps clips as names only: nothing is decoded and nothing plays.
class SilentOutput final : public IAudioOutput
{
public:
    bool IsAudible() const override { return false; }

    // Numbers clips from 1, since 0 means failure, and checks only that the file exists.
    uint32_t LoadClip(const std::filesystem::path& file) override
    {
        // With an error code, a failed lookup gives false instead of throwing.
        std::error_code code;
        return std::filesystem::is_regular_file(file, code) ? ++_clips : 0;
    }

    // Answering -1 means the device never holds a channel of this output.
    int Play(uint32_t, bool, float) override { return -1; }

    void Stop(int) override { }

    bool IsPlaying(int) const override { return false; }

    void SetGain(int, float) override { }

private:
    uint32_t _clips = 0;
};

} // namespace

float DecibelsToGain(float decibels)
{
    // Written as a negation so that NaN, which fails every comparison, also gives silence.
    if (!(decibels > kSilentDecibels))
    {
        return 0.0f;
    }
    // Twenty decibels are a factor of ten in amplitude: 0 dB gives 1, -20 dB gives 0.1, and a
    // positive level gives more than 1.
    return std::pow(10.0f, decibels / 20.0f);
}

std::unique_ptr<IAudioOutput> CreateSilentOutput()
{
    return std::make_unique<SilentOutput>();
}

// A null output is replaced by the silent one, so the other methods use _output without a check.
AudioDevice::AudioDevice(std::unique_ptr<IAudioOutput> output)
    : _output(output ? std::move(output) : CreateSilentOutput())
{ }

AudioDevice::~AudioDevice()
{
    for (auto& [id, source] : _sources)
    {
        Stop(id);
    }
}

ClipId AudioDevice::LoadClip(const std::filesystem::path& file)
{
    // The key is tidied as text only: "a/./b.ogg" and "a/b.ogg" share one clip, but a relative and
    // an absolute path to the same file do not.
    const std::string key = file.lexically_normal().string();
    if (auto found = _clipsByFile.find(key); found != _clipsByFile.end())
    {
        return found->second;
    }
    const uint32_t outputClip = _output->LoadClip(file);
    // A failure is not remembered, so the next call for this file tries again.
    if (outputClip == 0)
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot read the sound " + key);
        return 0;
    }
    const ClipId id = _nextClip++;
    _clipsByFile.emplace(key, id);
    _outputClips.emplace(id, outputClip);
    return id;
}

SourceId AudioDevice::CreateSource()
{
    const SourceId id = _nextSource++;
    _sources.emplace(id, Source{});
    return id;
}

AudioDevice::Source* AudioDevice::Find(SourceId id)
{
    auto found = _sources.find(id);
    return found != _sources.end() ? &found->second : nullptr;
}

const AudioDevice::Source* AudioDevice::Find(SourceId id) const
{
    auto found = _sources.find(id);
    return found != _sources.end() ? &found->second : nullptr;
}

void AudioDevice::SetRoute(SourceId id, std::string mixer, std::string groupParameter)
{
    if (Source* source = Find(id))
    {
        source->mixer = std::move(mixer);
        source->groupParameter = std::move(groupParameter);
        ApplyGain(*source);
    }
}

void AudioDevice::SetVolume(SourceId id, float volume)
{
    if (Source* source = Find(id))
    {
        // Tested before the clamp because NaN would pass through it; infinity becomes silence too,
        // not full volume.
        source->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
        ApplyGain(*source);
    }
}

float AudioDevice::Volume(SourceId id) const
{
    const Source* source = Find(id);
    return source != nullptr ? source->volume : 0.0f;
}

void AudioDevice::SetPitch(SourceId id, float pitch)
{
    if (Source* source = Find(id))
    {
        source->pitch = pitch;
    }
}

float AudioDevice::Pitch(SourceId id) const
{
    const Source* source = Find(id);
    return source != nullptr ? source->pitch : 1.0f;
}

void AudioDevice::SetLoop(SourceId id, bool loop)
{
    // Read when Play starts the clip, so a channel already playing keeps its old looping.
    if (Source* source = Find(id))
    {
        source->loop = loop;
    }
}

bool AudioDevice::Loop(SourceId id) const
{
    const Source* source = Find(id);
    return source != nullptr && source->loop;
}

void AudioDevice::SetClip(SourceId id, ClipId clip)
{
    if (Source* source = Find(id))
    {
        source->clip = clip;
    }
}

ClipId AudioDevice::Clip(SourceId id) const
{
    const Source* source = Find(id);
    return source != nullptr ? source->clip : 0;
}

void AudioDevice::Play(SourceId id)
{
    Source* source = Find(id);
    if (source == nullptr)
    {
        return;
    }
    // The old channel is let go before the clip is looked up, so a source whose clip is unknown
    // falls silent too.
    if (source->channel >= 0)
    {
        _output->Stop(source->channel);
        source->channel = -1;
    }
    auto clip = _outputClips.find(source->clip);
    if (clip == _outputClips.end())
    {
        source->playing = false;
        return;
    }
    source->channel = _output->Play(clip->second, source->loop, Gain(*source));
    // Without a device a looping source keeps "playing" until stopped, so pools behave the same.
    source->playing = source->loop || source->channel >= 0;
}

void AudioDevice::PlayOneShot(SourceId id, ClipId clip)
{
    Source* source = Find(id);
    auto found = _outputClips.find(clip);
    if (source == nullptr || found == _outputClips.end())
    {
        return;
    }
    // Counts the request, even if the output then has no free channel.
    ++source->oneShots;
    // Finished channels are dropped before the new start, as the output may hand out the same
    // number again and it would be listed twice.
    std::erase_if(source->oneShotChannels, [this](int channel) { return !_output->IsPlaying(channel); });
    const int channel = _output->Play(found->second, false, Gain(*source));
    if (channel >= 0)
    {
        source->oneShotChannels.push_back(channel);
    }
}

// Ends the main clip only; one-shots already started play on.
void AudioDevice::Stop(SourceId id)
{
    Source* source = Find(id);
    if (source == nullptr)
    {
        return;
    }
    if (source->channel >= 0)
    {
        _output->Stop(source->channel);
        source->channel = -1;
    }
    source->playing = false;
}

bool AudioDevice::IsPlaying(SourceId id) const
{
    const Source* source = Find(id);
    if (source == nullptr || !source->playing)
    {
        return false;
    }
    // A playing source without a channel is a looping one the output could not start, and it
    // counts as playing until stopped. Otherwise the output decides, since the flag stays set when
    // a clip ends by itself.
    return source->channel < 0 || _output->IsPlaying(source->channel);
}

int AudioDevice::OneShotCount(SourceId id) const
{
    const Source* source = Find(id);
    return source != nullptr ? source->oneShots : 0;
}

void AudioDevice::SetMixerParameter(const std::string& mixer, const std::string& parameter, float decibels)
{
    // Kept even if no source uses the mixer yet; a source routed there later picks it up.
    _parameters[{mixer, parameter}] = std::isfinite(decibels) ? decibels : kSilentDecibels;
    for (auto& [id, source] : _sources)
    {
        if (source.mixer == mixer)
        {
            ApplyGain(source);
        }
    }
}

float AudioDevice::MixerParameter(const std::string& mixer, const std::string& parameter) const
{
    auto found = _parameters.find({mixer, parameter});
    return found != _parameters.end() ? found->second : 0.0f;
}

// Multiplies the linear factors: volume 0.5 with both parameters at -20 dB gives 0.5 * 0.1 * 0.1 =
// 0.005. A parameter never set counts as 0 dB, a factor of 1, and a source without a mixer has its
// volume alone.
float AudioDevice::Gain(const Source& source) const
{
    float gain = source.volume;
    if (!source.mixer.empty())
    {
        gain *= DecibelsToGain(MixerParameter(source.mixer, "MasterVolume"));
        if (!source.groupParameter.empty())
        {
            gain *= DecibelsToGain(MixerParameter(source.mixer, source.groupParameter));
        }
    }
    return gain;
}

void AudioDevice::ApplyGain(Source& source)
{
    const float gain = Gain(source);
    if (source.channel >= 0)
    {
        _output->SetGain(source.channel, gain);
    }
    for (int channel : source.oneShotChannels)
    {
        _output->SetGain(channel, gain);
    }
}

} // namespace Platform::Audio
