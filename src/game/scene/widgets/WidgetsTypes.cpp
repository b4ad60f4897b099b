#include "game/scene/widgets/WidgetsTypes.h"

#include "game/scene/widgets/ObjectPoolsManager.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterWidgetsTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    components.Register<ObjectPoolsManager>("ObjectPoolsManager");
}

} // namespace Game
