#pragma once

namespace Platform {
class Engine;
}

namespace Services::Audio {

/// Registers the sound events, groups and audio components.
void RegisterAudioTypes(Platform::Engine& engine);

} // namespace Services::Audio
