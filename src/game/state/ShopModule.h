#pragma once

#include "framework/modules/Module.h"
#include "platform/core/Object.h"

#include <memory>

namespace Economy::Generators {
class GeneratorsModule;
}

namespace Game {

class ShopController;
class ShopSettings;

/// The shop: its catalogue (replaced from remote configuration at set-up when asked) and the
/// controller that sells it. Keeps no save file. Fields: "_settings", "_generatorsModule".
/// Main thread only.
class ShopModule : public Framework::Module
{
public:
    ShopModule();
    ~ShopModule() override;

    bool StartsAlongsideEarlierModules() const override { return true; }

    ShopSettings* Settings() const { return _settings.Get(); }

    /// Exists from the first set-up on.
    ShopController* Controller() const { return _controller.get(); }

    Economy::Generators::GeneratorsModule* GeneratorsModule() const { return _generatorsModule.Get(); }

    void Deserialize(const Platform::FieldReader& fields) override;

    /// For modules made in code (tests).
    void SetSettings(ShopSettings* settings);
    void SetGeneratorsModule(Economy::Generators::GeneratorsModule* generators);

protected:
    void RunSetup(Framework::Callback callback) override;

private:
    Platform::Ref<ShopSettings> _settings;
    Platform::Ref<Economy::Generators::GeneratorsModule> _generatorsModule;
    std::unique_ptr<ShopController> _controller;
};

} // namespace Game
