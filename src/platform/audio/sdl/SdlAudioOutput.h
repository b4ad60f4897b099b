#pragma once

#include "platform/audio/AudioDevice.h"

#include <memory>

namespace Platform::Audio {

/// Sound through SDL2_mixer. When no audio device opens (no sound card, or a dummy driver that
/// refuses), the error is logged and a silent output is answered, so the game carries on.
std::unique_ptr<IAudioOutput> CreateSdlAudioOutput();

} // namespace Platform::Audio
