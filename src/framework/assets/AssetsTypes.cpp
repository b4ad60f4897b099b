#include "framework/assets/AssetsTypes.h"

#include "framework/assets/Image.h"
#include "framework/remote/AppServicesRemoteConfigProvider.h"
#include "framework/remote/RemoteConfig.h"
#include "platform/app/Engine.h"

namespace Framework {

void RegisterAssetsAndRemoteTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<RemoteConfig>("RemoteConfig");
    assets.Register<AppServicesRemoteConfigProvider>("AppServicesRemoteConfigProvider");

    // The older name of the interface image, for templates that set it a sprite asset by address.
    engine.ComponentTypes().Register<Image>("AssetImage");
}

} // namespace Framework
