/*
 * Registers this module's classes with the engine, each under a string name: data assets go into
 * the asset registry and scene components into the component registry.
 */
#include "services/audio/AudioTypes.h"

#include "platform/app/Engine.h"
#include "services/audio/AudioEvent.h"
#include "services/audio/AudioManager.h"
#include "services/audio/EngineAudioGroup.h"
#include "services/audio/GameAudioController.h"

namespace Services::Audio {

void RegisterAudioTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<AudioEvent>("AudioEvent");
    assets.Register<EngineAudioGroup>("EngineAudioGroup");

    // Both scene controllers are registered as concrete types; the SceneAudioController they share
    // is only a base and has no entry.
    auto& components = engine.ComponentTypes();
    components.Register<AudioManager>("AudioManager");
    components.Register<AudioEventEmitter>("AudioEventEmitter");
    components.Register<GameAudioController>("GameAudioController");
    components.Register<FishingGameAudioController>("FishingGameAudioController");
}

} // namespace Services::Audio
