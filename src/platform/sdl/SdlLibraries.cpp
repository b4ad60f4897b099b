/*
 * Loads SDL2_mixer and SDL2_image at run time and hands out tables of pointers to their functions.
 * Each load is all or nothing: Open maps the library, Resolve fills the table entry by entry, and
 * one missing entry discards the table. The image table is loaded once for the whole process,
 * while the mixer's state sits behind a mutex so that UnloadMixer can reset it for another load.
 */
#include "platform/sdl/SdlLibraries.h"

#include "platform/core/LogSink.h"

#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <string>

namespace Platform::SdlLibraries {

namespace {

constexpr std::string_view kLogClass = "SdlLibraries";

/// Opens a shared library (it stays mapped until the process ends, but for a mixer given back);
/// logs a failure.
void* Open(const char* file)
{
    // RTLD_NOW binds the library's own undefined functions at once, so an unmet one fails here and
    // not in the middle of a later call. RTLD_LOCAL keeps its symbols out of the lookups of other
    // libraries.
    void* library = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        // Reading dlerror also clears it, so the text is fetched once and kept; it can be null,
        // which must not be appended to a string.
        const char* error = ::dlerror();
        LogLine(
            ELogLevel::Error,
            kLogClass,
            std::string("Cannot load ") + file + ": " + (error != nullptr ? error : "unknown error"));
    }
    return library;
}

/// Resolves one call into `slot`; answers whether it was there (a missing one is logged).
template <typename T>
bool Resolve(void* library, const char* file, const char* name, T& slot)
{
    void* symbol = ::dlsym(library, name);
    if (symbol == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string(file) + " has no " + name);
        return false;
    }
    // The type comes from the slot, not from the library: `name` must be the function the slot was
    // declared for, as the compiler cannot check it.
    slot = reinterpret_cast<T>(symbol);
    return true;
}

// The handle goes out through `library` even when a call is missing and null is returned, so
// UnloadMixer can still close it.
std::unique_ptr<Mixer> OpenMixer(void*& library)
{
    constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";
    library = Open(kFile);
    if (library == nullptr)
    {
        return nullptr;
    }
    auto mixer = std::make_unique<Mixer>();
    // The chain stops at the first missing call, so only that one is logged.
    const bool complete = Resolve(library, kFile, "Mix_Init", mixer->init)
        && Resolve(library, kFile, "Mix_Quit", mixer->quit)
        && Resolve(library, kFile, "Mix_OpenAudio", mixer->openAudio)
        && Resolve(library, kFile, "Mix_CloseAudio", mixer->closeAudio)
        && Resolve(library, kFile, "Mix_AllocateChannels", mixer->allocateChannels)
        && Resolve(library, kFile, "Mix_LoadWAV_RW", mixer->loadWavRw)
        && Resolve(library, kFile, "Mix_FreeChunk", mixer->freeChunk)
        && Resolve(library, kFile, "Mix_PlayChannelTimed", mixer->playChannelTimed)
        && Resolve(library, kFile, "Mix_HaltChannel", mixer->haltChannel)
        && Resolve(library, kFile, "Mix_Playing", mixer->playing)
        && Resolve(library, kFile, "Mix_Volume", mixer->volume);
    // The move is needed because the conditional would otherwise copy the pointer, which a
    // unique_ptr forbids.
    return complete ? std::move(mixer) : nullptr;
}

std::unique_ptr<Image> OpenImage()
{
    constexpr const char* kFile = "libSDL2_image-2.0.so.0";
    void* library = Open(kFile);
    if (library == nullptr)
    {
        return nullptr;
    }
    auto image = std::make_unique<Image>();
    const bool complete = Resolve(library, kFile, "IMG_Load", image->load)
        && Resolve(library, kFile, "IMG_Load_RW", image->loadRw)
        && Resolve(library, kFile, "IMG_LoadSizedSVG_RW", image->loadSizedSvgRw)
        && Resolve(library, kFile, "IMG_SavePNG", image->savePng);
    return complete ? std::move(image) : nullptr;
}

} // namespace

namespace {

/// The mixer's library and calls; the library can be given back.
struct LoadedMixer
{
    std::mutex mutex;
    void* library = nullptr;
    std::unique_ptr<Mixer> calls;
    // Set before the load is tried, so a failed load is not repeated until UnloadMixer clears it.
    bool tried = false;
};

LoadedMixer& TheMixer()
{
    static LoadedMixer s_mixer;
    return s_mixer;
}

} // namespace

const Mixer* LoadMixer()
{
    LoadedMixer& mixer = TheMixer();
    // Held through the whole load: a second thread waits, then gets the same table.
    const std::lock_guard lock(mixer.mutex);
    if (!mixer.tried)
    {
        mixer.tried = true;
        mixer.calls = OpenMixer(mixer.library);
    }
    return mixer.calls.get();
}

void UnloadMixer()
{
    LoadedMixer& mixer = TheMixer();
    const std::lock_guard lock(mixer.mutex);
    // The table goes before the library, as its pointers lead into the code about to be unmapped.
    mixer.calls.reset();
    if (mixer.library != nullptr)
    {
        ::dlclose(mixer.library);
        mixer.library = nullptr;
    }
    mixer.tried = false;
}

const Image* LoadImage()
{
    // The language runs this initialiser once, even with several threads arriving together; a null
    // result is kept and not tried again.
    static const std::unique_ptr<Image> s_image = OpenImage();
    return s_image.get();
}

} // namespace Platform::SdlLibraries
