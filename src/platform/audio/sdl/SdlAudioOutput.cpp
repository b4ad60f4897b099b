#include "platform/audio/sdl/SdlAudioOutput.h"

#include "platform/core/LogSink.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

namespace Platform::Audio {

namespace {

constexpr std::string_view kLogClass = "SdlAudioOutput";
constexpr int kChannels = 32;

class SdlAudioOutput final : public IAudioOutput
{
public:
    SdlAudioOutput() = default;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    ~SdlAudioOutput() override
    {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* chunk : _chunks)
        {
            Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsAudible() const override { return true; }

    uint32_t LoadClip(const std::filesystem::path& file) override
    {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (chunk == nullptr)
        {
            LogLine(ELogLevel::Warning, kLogClass, "Cannot decode " + file.string() + ": " + Mix_GetError());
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
        const int channel = Mix_PlayChannel(-1, _chunks[clip - 1], loop ? -1 : 0);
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
            Mix_HaltChannel(channel);
        }
    }

    bool IsPlaying(int channel) const override { return channel >= 0 && Mix_Playing(channel) != 0; }

    void SetGain(int channel, float gain) override
    {
        if (channel >= 0)
        {
            const float clamped = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
            Mix_Volume(channel, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
        }
    }

private:
    std::vector<Mix_Chunk*> _chunks;
};

} // namespace

std::unique_ptr<IAudioOutput> CreateSdlAudioOutput()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        LogLine(ELogLevel::Warning, kLogClass, std::string("No sound: ") + SDL_GetError());
        return CreateSilentOutput();
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
    {
        LogLine(ELogLevel::Warning, kLogClass, std::string("No sound: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return CreateSilentOutput();
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<SdlAudioOutput>();
}

} // namespace Platform::Audio
