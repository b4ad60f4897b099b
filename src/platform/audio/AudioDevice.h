#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform::Audio {

using ClipId = uint32_t;
using SourceId = uint32_t;

/// Decibels of a silenced mixer parameter.
inline constexpr float kSilentDecibels = -80.0f;

/// Linear gain of a level in decibels (-80 dB and below is silence).
float DecibelsToGain(float decibels);

/// What the audio device asks of a sound back-end: decoded clips played on mixing channels.
class IAudioOutput
{
public:
    virtual ~IAudioOutput() = default;
    /// Whether sound really reaches a device (false: everything works, nothing is heard).
    virtual bool IsAudible() const = 0;
    /// Decodes a clip file; 0 when it cannot be read.
    virtual uint32_t LoadClip(const std::filesystem::path& file) = 0;
    /// Starts a clip on a free channel; -1 when none is free or the clip is unknown.
    virtual int Play(uint32_t clip, bool loop, float gain) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual void SetGain(int channel, float gain) = 0;
};

/// The engine's audio: clips, sources and mixers with exposed volume parameters in decibels.
/// A source plays one clip at a time (looping or not) and any number of overlapping one-shots;
/// what is heard is the source's volume times its mixer's "MasterVolume" and its group's
/// parameter. Without a sound device every call still works and keeps its state. Main thread only.
class AudioDevice final
{
public:
    explicit AudioDevice(std::unique_ptr<IAudioOutput> output);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsAudible() const { return _output->IsAudible(); }

    /// A clip by file, loaded once; 0 (logged) when it cannot be read.
    ClipId LoadClip(const std::filesystem::path& file);

    SourceId CreateSource();

    size_t SourceCount() const { return _sources.size(); }

    /// Routes a source through a mixer's group parameter (e.g. "Game", "MusicVolume").
    void SetRoute(SourceId source, std::string mixer, std::string groupParameter);
    void SetVolume(SourceId source, float volume);
    float Volume(SourceId source) const;
    /// Kept for the sound's settings; the desktop mixer plays every clip at its own pitch.
    void SetPitch(SourceId source, float pitch);
    float Pitch(SourceId source) const;
    void SetLoop(SourceId source, bool loop);
    bool Loop(SourceId source) const;
    void SetClip(SourceId source, ClipId clip);
    ClipId Clip(SourceId source) const;
    /// Plays the source's clip from the start (stopping what it played).
    void Play(SourceId source);
    /// Plays `clip` once on the source without replacing its clip; one-shots overlap.
    void PlayOneShot(SourceId source, ClipId clip);
    void Stop(SourceId source);
    bool IsPlaying(SourceId source) const;
    /// How many one-shots were started on the source (for tests and diagnostics).
    int OneShotCount(SourceId source) const;

    void SetMixerParameter(const std::string& mixer, const std::string& parameter, float decibels);
    /// 0 dB for a parameter never set.
    float MixerParameter(const std::string& mixer, const std::string& parameter) const;

private:
    struct Source
    {
        std::string mixer;
        std::string groupParameter;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        ClipId clip = 0;
        bool playing = false;
        int channel = -1;
        std::vector<int> oneShotChannels;
        int oneShots = 0;
    };

    Source* Find(SourceId id);
    const Source* Find(SourceId id) const;
    float Gain(const Source& source) const;
    void ApplyGain(Source& source);

    std::unique_ptr<IAudioOutput> _output;
    std::unordered_map<SourceId, Source> _sources;
    std::map<std::string, ClipId> _clipsByFile;
    std::unordered_map<ClipId, uint32_t> _outputClips;
    std::map<std::pair<std::string, std::string>, float> _parameters;
    SourceId _nextSource = 1;
    ClipId _nextClip = 1;
};

/// An output that hears nothing: no device, or tests.
std::unique_ptr<IAudioOutput> CreateSilentOutput();

} // namespace Platform::Audio
