#include "framework/assets/AssetsTypes.h"

#include "framework/assets/Image.h"
#include "framework/assets/Sprite.h"
#include "framework/remote/AppServicesRemoteConfigProvider.h"
#include "framework/remote/RemoteConfig.h"
#include "platform/app/Engine.h"

namespace Framework {

void RegisterAssetsAndRemoteTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<Sprite>("Sprite");
    assets.Register<RemoteConfig>("RemoteConfig");
    assets.Register<AppServicesRemoteConfigProvider>("AppServicesRemoteConfigProvider");

    // "Image" in templates is the interface image; this one shows a sprite asset by address.
    engine.ComponentTypes().Register<Image>("AssetImage");
}

} // namespace Framework
