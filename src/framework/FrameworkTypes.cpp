/*
 * Gathers the framework's registrations in one call. Its own assets and components are entered by
 * name in the given engine, then helper functions add the asset and remote types, the
 * configuration records, the conditions and the rewards.
 */
#include "framework/FrameworkTypes.h"

#include "framework/FrameworkRecords.h"
#include "framework/assets/AssetsTypes.h"
#include "framework/conditions/FrameworkConditions.h"
#include "framework/modules/ModulesManager.h"
#include "framework/pause/PauseManager.h"
#include "framework/persistence/TidemoorPersistenceProvider.h"
#include "framework/rewards/FrameworkRewards.h"
#include "framework/scenes/Bootstrap.h"
#include "framework/scenes/LoadingProgressBar.h"
#include "framework/scenes/LoadingProgressText.h"
#include "framework/scenes/Scene.h"
#include "framework/update/UpdateManager.h"
#include "platform/app/Engine.h"

namespace Framework {

void RegisterFrameworkTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<ModulesManager>("ModulesManager");
    assets.Register<Scene>("Scene");
    assets.Register<SceneContext>("SceneContext");
    assets.Register<BuildSettings>("BuildSettings");
    assets.Register<TidemoorPersistenceProvider>("TidemoorPersistenceProvider");

    auto& components = engine.ComponentTypes();
    components.Register<Bootstrap>("Bootstrap");
    components.Register<LoadingProgressBar>("LoadingProgressBar");
    components.Register<LoadingProgressText>("LoadingProgressText");
    components.Register<UpdateManager>("UpdateManager");
    components.Register<LateUpdateManager>("LateUpdateManager");
    components.Register<FixedUpdateManager>("FixedUpdateManager");
    components.Register<PauseManager>("PauseManager");

    // Only this helper receives the engine; the three after it take no argument and so do not
    // depend on which engine is being set up. Calling this function for a second engine runs them
    // again, and the records, for one, go to the same shared registry each time.
    RegisterAssetsAndRemoteTypes(engine);
    RegisterFrameworkRecords();
    RegisterFrameworkConditions();
    RegisterFrameworkRewards();
}

} // namespace Framework
