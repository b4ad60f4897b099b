#include "platform/audio/sdl/SdlAudioOutput.h"

#include "platform/core/LogSink.h"
#include "platform/sdl/SdlLibraries.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

namespace Platform::Audio {

namespace {

constexpr std::string_view kLogClass = "SdlAudioOutput";
constexpr int kChannels = 32;
constexpr int kRate = 22050;
constexpr int kOutputChannels = 1;

class SdlAudioOutput final : public IAudioOutput
{
public:
    explicit SdlAudioOutput(const SdlLibraries::Mixer& mixer)
        : _mix(mixer)
    { }

    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    ~SdlAudioOutput() override
    {
        _mix.haltChannel(-1);
        for (Mix_Chunk* chunk : _chunks)
        {
            _mix.freeChunk(chunk);
        }
        _mix.closeAudio();
        _mix.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsAudible() const override { return true; }

    uint32_t LoadClip(const std::filesystem::path& file) override
    {
        Mix_Chunk* chunk = _mix.loadWavRw(SDL_RWFromFile(file.c_str(), "rb"), 1);
        if (chunk == nullptr)
        {
            LogLine(ELogLevel::Warning, kLogClass, "Cannot decode " + file.string() + ": " + SDL_GetError());
            return 0;
        }
        _chunks.push_back(chunk);
        return static_cast<uint32_t>(_chunks.size());
    }

    int Play(uint32_t clip, bool loop, float gain) override
    {
        if (clip == 0 || clip > _chunks.size())
        {
            return -1;
        }
        const int channel = _mix.playChannelTimed(-1, _chunks[clip - 1], loop ? -1 : 0, -1);
        if (channel >= 0)
        {
            SetGain(channel, gain);
        }
        return channel;
    }

    void Stop(int channel) override
    {
        if (channel >= 0)
        {
            _mix.haltChannel(channel);
        }
    }

    bool IsPlaying(int channel) const override { return channel >= 0 && _mix.playing(channel) != 0; }

    void SetGain(int channel, float gain) override
    {
        if (channel >= 0)
        {
            const float clamped = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
            _mix.volume(channel, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
        }
    }

private:
    const SdlLibraries::Mixer& _mix;
    std::vector<Mix_Chunk*> _chunks;
};

} // namespace

std::unique_ptr<IAudioOutput> CreateSdlAudioOutput()
{
    const SdlLibraries::Mixer* mixer = SdlLibraries::LoadMixer();
    if (mixer == nullptr)
    {
        LogLine(ELogLevel::Warning, kLogClass, "No sound: the mixer library cannot be loaded");
        return CreateSilentOutput();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        LogLine(ELogLevel::Warning, kLogClass, std::string("No sound: ") + SDL_GetError());
        return CreateSilentOutput();
    }
    mixer->init(MIX_INIT_OGG);
    // The mixer keeps every clip decoded in its own output format. The game's sounds are all
    // mono at 22,050 Hz and are never panned, so that is the output too: a clip takes a quarter
    // of what CD-quality stereo would hold for the same sound (the tower's music 0.4 MB instead
    // of 1.7 MB). 512 frames keep the 23 ms of a buffer.
    if (mixer->openAudio(kRate, AUDIO_S16SYS, kOutputChannels, 512) != 0)
    {
        LogLine(ELogLevel::Warning, kLogClass, std::string("No sound: ") + SDL_GetError());
        mixer->quit();
        SdlLibraries::UnloadMixer();
        // The last quit of the audio system waits for its device watcher (a tenth of a second
        // with ALSA) in the middle of the start: the first start without a device keeps the
        // system for the rest of the process, and later ones only give back their own hold.
        static bool s_keptWithoutDevice = false;
        if (s_keptWithoutDevice)
        {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        s_keptWithoutDevice = true;
        return CreateSilentOutput();
    }
    mixer->allocateChannels(kChannels);
    return std::make_unique<SdlAudioOutput>(*mixer);
}

} // namespace Platform::Audio
