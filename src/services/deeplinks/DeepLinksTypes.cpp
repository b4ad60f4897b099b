/*
 * Makes DeepLinkManager known to the engine's component types under a fixed text name.
 */
#include "services/deeplinks/DeepLinksTypes.h"

#include "platform/app/Engine.h"
#include "services/deeplinks/DeepLinkManager.h"

namespace Services::DeepLinks {

void RegisterDeepLinksTypes(Platform::Engine& engine)
{
    engine.ComponentTypes().Register<DeepLinkManager>("DeepLinkManager");
}

} // namespace Services::DeepLinks
