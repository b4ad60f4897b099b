#pragma once

namespace Platform {
class Engine;
}

namespace Services::CloudSave {

/// Registers the cloud-save module and its settings.
void RegisterCloudSaveTypes(Platform::Engine& engine);

} // namespace Services::CloudSave
