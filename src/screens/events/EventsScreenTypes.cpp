#include "screens/events/EventsScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/events/ExitConfirmation.h"

namespace Screens::Events {

void RegisterEventsScreenTypes(Platform::Engine& engine)
{
    using Platform::UI::Bindings;
    engine.ComponentTypes().Register<ExitConfirmation>("ExitConfirmation");
    Bindings::Register<ExitConfirmation>("ExitConfirmation", "Confirm", &ExitConfirmation::Confirm);
}

} // namespace Screens::Events
