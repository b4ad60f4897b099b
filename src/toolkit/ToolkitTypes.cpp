#include "toolkit/ToolkitTypes.h"

#include "platform/app/Engine.h"
#include "toolkit/input/BetterInputModule.h"
#include "toolkit/input/PointerInputController.h"

namespace Toolkit {

void RegisterToolkitTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    components.Register<PointerInputController>("PointerInputController");
    components.Register<BetterInputModule>("BetterInputModule");
}

} // namespace Toolkit
