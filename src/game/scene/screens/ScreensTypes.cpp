#include "game/scene/screens/ScreensTypes.h"

#include "game/scene/screens/BackKey.h"
#include "game/scene/screens/ExitLocked.h"
#include "game/scene/screens/Popup.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/scene/screens/Warning.h"
#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"

namespace Game {

void RegisterScreensTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    components.Register<ViewManager>("ViewManager");
    components.Register<Warning>("Warning");
    components.Register<BackKey>("BackKey");
    components.Register<ExitLocked>("ExitLocked");
    // A popup with nothing of its own beyond the house motion and its close button.
    components.Register<Popup>("Popup");
    ScreenView::Register(engine);
    // Every popup's close and back buttons, whatever the popup.
    auto& bindings = engine.GetUi().GetBindings();
    bindings.Register<Popup>("Popup", "Hide", &Popup::Hide);
    bindings.Register<Popup>("Popup", "Back", &Popup::Back);
    ViewManager::InstallDumpSource(engine);
}

} // namespace Game
