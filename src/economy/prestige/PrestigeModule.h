#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"
#include "platform/core/Object.h"

#include <memory>

namespace Economy {
class CurrencyController;
}

namespace Economy::Generators {
class GeneratorsModule;
}

namespace Economy::Prestige {

class PrestigeController;
class PrestigePersistenceManager;
class PrestigeSettings;

/// The prestige feature: its settings, the controller and the prestige record. Fields:
/// "_settings" (a `PrestigeSettings` asset name), "_generators" (the `GeneratorsModule` whose
/// floors take the income multiplier). Main thread only.
class PrestigeModule final : public Framework::Module
{
public:
    PrestigeModule();
    ~PrestigeModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// The settings; empty settings (logged at set-up) when the asset names none.
    PrestigeSettings& Settings() const;
    Generators::GeneratorsModule* Generators() const;

    PrestigeController* Controller() const { return _controller.get(); }

    PrestigePersistenceManager* Persistence() const { return _persistence.get(); }

    CurrencyController* PrestigeCurrency() const;
    CurrencyController* ExchangeCurrency() const;

    /// The base stop, then the controller's and the persistence manager's disposal.
    void Stop() override;

    /// For modules made in code (tests).
    void SetSettings(PrestigeSettings* settings);
    void SetGenerators(Generators::GeneratorsModule* generators);

protected:
    const Framework::ModuleSettings* BaseSettings() const override;
    /// Creates the persistence manager and the controller; calls back one frame later.
    void RunSetup(Framework::Callback callback) override;
    /// The controller's init; calls back at once.
    void RunInit(Framework::Callback callback) override;

private:
    void DisposeRuntime();

    Framework::SettingsSlot<PrestigeSettings> _settings;
    // Held as a module: the tower module declares a `LifeToken` of its own.
    Platform::Ref<Framework::Module> _generators;
    std::unique_ptr<PrestigeController> _controller;
    std::unique_ptr<PrestigePersistenceManager> _persistence;
};

} // namespace Economy::Prestige
