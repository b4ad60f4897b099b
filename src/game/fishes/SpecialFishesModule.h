#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"
#include "game/fishes/SpecialFishesSettings.h"

#include <memory>

namespace Game {

class SpecialFishesController;
class SpecialFishesPersistenceManager;

/// The collectible special fishes of one game (the main game and an event each have one): which
/// are owned, their mechanics run at every start, and new fishes owned by rewards. Field:
/// "_settings" (a `SpecialFishesSettings` asset). Main thread only.
class SpecialFishesModule final : public Framework::Module
{
public:
    SpecialFishesModule();
    ~SpecialFishesModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    SpecialFishesSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(SpecialFishesSettings* settings) { _settings.Set(settings); }

    /// Null before set-up and after a stop.
    SpecialFishesController* Controller() const { return _controller.get(); }

    SpecialFishesPersistenceManager* Persistence() const { return _persistence.get(); }

    void Stop() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    void DisposeRuntime();

    Framework::SettingsSlot<SpecialFishesSettings> _settings;
    std::unique_ptr<SpecialFishesPersistenceManager> _persistence;
    std::unique_ptr<SpecialFishesController> _controller;
};

} // namespace Game
