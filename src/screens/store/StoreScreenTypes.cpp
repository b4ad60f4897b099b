#include "screens/store/StoreScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/store/AdView.h"
#include "screens/store/RequestAdScreen.h"

namespace Screens::Store {

void RegisterStoreScreenTypes(Platform::Engine& engine)
{
    using Platform::UI::Bindings;
    auto& components = engine.ComponentTypes();
    components.Register<AdView>("AdView");
    components.Register<RequestAdScreen>("RequestAdScreen");
    Bindings::Register<RequestAdScreen>("RequestAdScreen", "HideRequestFail", &RequestAdScreen::HideRequestFail);
}

} // namespace Screens::Store
