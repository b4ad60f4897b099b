#include "game/scene/screens/ScreensTypes.h"

#include "game/scene/aquarium/ScreenGate.h"
#include "game/scene/screens/ViewManager.h"
#include "game/scene/screens/Warning.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterScreensTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    components.Register<ViewManager>("ViewManager");
    components.Register<Warning>("Warning");
    // World effects wait while a screen of the stack is open.
    ScreenGate::SetAnyScreenOpen([]() { return !ViewManager::CurrentScreens().empty(); });
}

} // namespace Game
