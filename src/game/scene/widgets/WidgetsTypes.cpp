/*
 * Enters seven component classes in the engine's type table, each under a text name equal to its
 * class name.
 */
#include "game/scene/widgets/WidgetsTypes.h"

#include "game/scene/widgets/ActiveCondition.h"
#include "game/scene/widgets/EnableButtonCondition.h"
#include "game/scene/widgets/LinkToStore.h"
#include "game/scene/widgets/ObjectPoolsManager.h"
#include "game/scene/widgets/ParallaxManager.h"
#include "game/scene/widgets/SceneTemplate.h"
#include "game/scene/widgets/ScrollGraphic.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterWidgetsTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    // These names are plain strings that the compiler does not check against the classes, so
    // renaming a class leaves its registered name as it was. A new widget component needs its own
    // line here.
    components.Register<ObjectPoolsManager>("ObjectPoolsManager");
    components.Register<SceneTemplate>("SceneTemplate");
    components.Register<ActiveCondition>("ActiveCondition");
    components.Register<EnableButtonCondition>("EnableButtonCondition");
    components.Register<LinkToStore>("LinkToStore");
    components.Register<ParallaxManager>("ParallaxManager");
    components.Register<ScrollGraphic>("ScrollGraphic");
}

} // namespace Game
