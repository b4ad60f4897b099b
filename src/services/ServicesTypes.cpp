#include "services/ServicesTypes.h"

#include "platform/app/Engine.h"
#include "services/audio/AudioTypes.h"
#include "services/cloudsave/CloudSaveTypes.h"
#include "services/purchases/PurchasesTypes.h"

namespace Services {

// Each service adds its own registration function here as it lands.
void RegisterServicesTypes(Platform::Engine& engine)
{
    Audio::RegisterAudioTypes(engine);
    Purchases::RegisterPurchasesTypes(engine);
    CloudSave::RegisterCloudSaveTypes(engine);
}

} // namespace Services
