/*
 * Makes the cloud-save module and its settings known to the engine's asset types, each under its
 * own class name.
 */
#include "services/cloudsave/CloudSaveTypes.h"

#include "platform/app/Engine.h"
#include "services/cloudsave/CloudSaveModule.h"

namespace Services::CloudSave {

void RegisterCloudSaveTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<CloudSaveModule>("CloudSaveModule");
    assets.Register<CloudSaveSettings>("CloudSaveSettings");
}

} // namespace Services::CloudSave
