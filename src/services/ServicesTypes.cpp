/*
 * Passes the same engine to one registration function per service feature, so that a caller needs
 * a single call. Which types exist, and under which names, is decided in each feature's own
 * function, as `RegisterAdvertsTypes` does for adverts.
 */
#include "services/ServicesTypes.h"

#include "platform/app/Engine.h"
#include "services/adverts/AdvertsTypes.h"
#include "services/audio/AudioTypes.h"
#include "services/cloudsave/CloudSaveTypes.h"
#include "services/connections/ConnectionsTypes.h"
#include "services/deeplinks/DeepLinksTypes.h"
#include "services/purchases/PurchasesTypes.h"
#include "services/push/PushTypes.h"

namespace Services {

// Each service adds its own registration function here as it lands.
void RegisterServicesTypes(Platform::Engine& engine)
{
    Audio::RegisterAudioTypes(engine);
    Connections::RegisterConnectionsTypes(engine);
    Push::RegisterPushTypes(engine);
    DeepLinks::RegisterDeepLinksTypes(engine);
    Adverts::RegisterAdvertsTypes(engine);
    Purchases::RegisterPurchasesTypes(engine);
    CloudSave::RegisterCloudSaveTypes(engine);
}

} // namespace Services
