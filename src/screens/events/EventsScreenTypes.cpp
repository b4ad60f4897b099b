#include "screens/events/EventsScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/events/ExitConfirmation.h"
#include "screens/events/TermsOfUse.h"

namespace Screens::Events {

void RegisterEventsScreenTypes(Platform::Engine& engine)
{
    using Platform::UI::Bindings;
    engine.ComponentTypes().Register<ExitConfirmation>("ExitConfirmation");
    Bindings::Register<ExitConfirmation>("ExitConfirmation", "Confirm", &ExitConfirmation::Confirm);
    engine.ComponentTypes().Register<TermsOfUse>("TermsOfUse");
    engine.ComponentTypes().Register<TermsOfUseGate>("TermsOfUseGate");
    Bindings::Register<TermsOfUse>("TermsOfUse", "Accept", static_cast<void (TermsOfUse::*)()>(&TermsOfUse::Accept));
}

} // namespace Screens::Events
