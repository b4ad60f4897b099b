/*
 * Registers the three connection classes with the engine's asset types, each under its class name
 * as text, so renaming a class does not by itself change its registered name.
 */
#include "services/connections/ConnectionsTypes.h"

#include "platform/app/Engine.h"
#include "services/connections/AppServicesConnection.h"
#include "services/connections/GamesServiceConnection.h"

namespace Services::Connections {

void RegisterConnectionsTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<AppServicesConnection>("AppServicesConnection");
    assets.Register<GamesServiceConnection>("GamesServiceConnection");
    assets.Register<IosGamesServiceConnection>("IosGamesServiceConnection");
}

} // namespace Services::Connections
