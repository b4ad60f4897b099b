#include "game/scene/screens/ScreensTypes.h"

#include "game/scene/screens/ViewManager.h"
#include "game/scene/screens/Warning.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterScreensTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    components.Register<ViewManager>("ViewManager");
    components.Register<Warning>("Warning");
}

} // namespace Game
