#include "game/scene/widgets/WidgetsTypes.h"

#include "game/scene/widgets/ObjectPoolsManager.h"
#include "game/scene/widgets/SceneTemplate.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterWidgetsTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    components.Register<ObjectPoolsManager>("ObjectPoolsManager");
    components.Register<SceneTemplate>("SceneTemplate");
}

} // namespace Game
