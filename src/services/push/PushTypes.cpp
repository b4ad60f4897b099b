/*
 * Registers the push components with the engine under fixed names, through which its component
 * registry can find their classes.
 */
#include "services/push/PushTypes.h"

#include "platform/app/Engine.h"
#include "services/push/AppServicesMessaging.h"

namespace Services::Push {

void RegisterPushTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    components.Register<AppServicesMessaging>("AppServicesMessaging");
    components.Register<AppTrackingTransparencyRequest>("AppTrackingTransparencyRequest");
}

} // namespace Services::Push
