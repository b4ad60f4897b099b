#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

namespace Platform::SdlLibraries {

/// The calls of SDL2_mixer the game makes. The library, and the codecs it pulls in, is loaded
/// when sound is first wanted, so that a run without sound never maps it.
struct Mixer
{
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
};

/// The calls of SDL2_image the game makes, loaded when a picture is first read or written.
struct Image
{
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_Load_RW) loadRw = nullptr;
    decltype(&IMG_LoadSizedSVG_RW) loadSizedSvgRw = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
};

/// The mixer, loaded on the first call; null when the library or one of its calls is missing
/// (said once in the log). Safe from any thread.
const Mixer* LoadMixer();

/// Unmaps the mixer and what it pulled in (synthesisers, trackers, their libraries: about 2 MB
/// resident) when no sound device opened and nothing will play through it; the next
/// `LoadMixer` loads it again. Every `Mixer` handed out before is void after this.
void UnloadMixer();

/// The image library, loaded on the first call; null when it or one of its calls is missing
/// (said once in the log). Safe from any thread.
const Image* LoadImage();

} // namespace Platform::SdlLibraries
