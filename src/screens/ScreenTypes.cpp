#include "screens/ScreenTypes.h"

#include "screens/events/EventsScreenTypes.h"

namespace Screens {

void RegisterScreenTypes(Platform::Engine& engine)
{
    // One registration call per screen group.
    Events::RegisterEventsScreenTypes(engine);
}

} // namespace Screens
