/*
 * Registers the exit, rate-us and terms components with the engine and binds their methods to
 * names. Component types go into the engine's own registry, while operations go through the static
 * Bindings, keyed by component and operation name.
 */
#include "screens/events/EventsScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/events/ExitConfirmation.h"
#include "screens/events/RateUs.h"
#include "screens/events/TermsOfUse.h"

namespace Screens::Events {

void RegisterEventsScreenTypes(Platform::Engine& engine)
{
    using Platform::UI::Bindings;
    engine.ComponentTypes().Register<ExitConfirmation>("ExitConfirmation");
    Bindings::Register<ExitConfirmation>("ExitConfirmation", "Confirm", &ExitConfirmation::Confirm);
    engine.ComponentTypes().Register<RateUs>("RateUs");
    // The prompt gets no operations, because it acts on events and timers and not on buttons.
    engine.ComponentTypes().Register<RateUsPrompt>("RateUsPrompt");
    Bindings::Register<RateUs>("RateUs", "Like", &RateUs::Like);
    Bindings::Register<RateUs>("RateUs", "Dislike", &RateUs::Dislike);
    Bindings::Register<RateUs>("RateUs", "TakeReward", &RateUs::TakeReward);
    Bindings::Register<RateUs>("RateUs", "Rate", &RateUs::Rate);
    engine.ComponentTypes().Register<TermsOfUse>("TermsOfUse");
    engine.ComponentTypes().Register<TermsOfUseGate>("TermsOfUseGate");
    // The cast picks the Accept that takes no arguments.
    Bindings::Register<TermsOfUse>("TermsOfUse", "Accept", static_cast<void (TermsOfUse::*)()>(&TermsOfUse::Accept));
}

} // namespace Screens::Events
