#pragma once

namespace Platform {
class Engine;
}

namespace Framework {

/// Registers the asset and component types of assets by address (sprites, images) and of remote
/// configuration (the downloader and its provider).
void RegisterAssetsAndRemoteTypes(Platform::Engine& engine);

} // namespace Framework
