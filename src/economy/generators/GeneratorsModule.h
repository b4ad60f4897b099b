#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"

#include <memory>

namespace Economy {
class CurrencyController;
}

namespace Economy::Generators {

class GeneratorsController;
class GeneratorsPersistenceManager;
class GeneratorsProgression;
class GeneratorsSettings;
class OfflineGeneratorsController;

/// The feature module of the tower. Set-up applies the settings' remote overrides, loads the
/// save record, builds one generator per floor with its saved level and countdown, the
/// tower-wide milestones and the offline income, and computes every floor's values.
/// Initialisation starts the floors (auto-collect, the time away), joins the per-frame update
/// and arms offline income. Field: "_settings" (a `GeneratorsSettings` asset name).
/// Main thread only.
class GeneratorsModule final : public Framework::Module
{
public:
    GeneratorsModule();
    ~GeneratorsModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// The settings; an empty tower (logged at set-up) when the asset names none.
    GeneratorsSettings& Settings() const;

    void SetSettings(GeneratorsSettings* settings);

    GeneratorsController* Controller() const { return _controller.get(); }

    GeneratorsProgression* Progression() const { return _progression.get(); }

    OfflineGeneratorsController* Offline() const { return _offline.get(); }

    GeneratorsPersistenceManager* Persistence() const { return _persistence.get(); }

    CurrencyController* PurchaseCurrency() const;
    CurrencyController* CollectCurrency() const;

    /// Expires when the module's runtime objects go (its stop, or a new set-up).
    /// (Named apart from `Object::LifeToken`, which `Platform::Ref` reads for the asset itself.)
    std::weak_ptr<const bool> RuntimeToken() const { return _lifeToken; }

    /// The base stop; then the pending save is written while the tower still exists, and the
    /// controller, the offline controller and the persistence manager are disposed.
    void Stop() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override;
    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    void DisposeRuntime();

    Framework::SettingsSlot<GeneratorsSettings> _settings;
    // Declared so that the persistence manager goes first: its last save reads the tower.
    std::unique_ptr<GeneratorsController> _controller;
    std::unique_ptr<GeneratorsProgression> _progression;
    std::unique_ptr<OfflineGeneratorsController> _offline;
    std::unique_ptr<GeneratorsPersistenceManager> _persistence;
    std::shared_ptr<const bool> _lifeToken;
};

} // namespace Economy::Generators
