#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"

#include <memory>

namespace Economy {
class CurrencyController;
}

namespace Economy::Generators {
class GeneratorsController;
class GeneratorsModule;
} // namespace Economy::Generators

namespace Economy::Improvements {

class GeneralImprovementsController;
class GeneralImprovementsPersistenceManager;
class GeneralImprovementsSettings;

/// The feature module of the general improvements. Set-up reads the saved window and builds the
/// controller on the tower of the generators module, which must be set up first; initialisation
/// applies the factors of every improvement bought so far. Fields: "_settings" (a
/// `GeneralImprovementsSettings` asset name), "_generators" (the generators module's name).
/// Main thread only.
class GeneralImprovementsModule final : public Framework::Module
{
public:
    GeneralImprovementsModule();
    ~GeneralImprovementsModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// The settings; default settings (logged at set-up) when the asset names none.
    GeneralImprovementsSettings& Settings() const;

    Generators::GeneratorsModule* Generators() const { return _generators; }

    /// The tower the improvements act on; null while the generators module has none.
    Generators::GeneratorsController* Tower() const;

    /// Exists from set-up until stop.
    GeneralImprovementsController* Controller() const { return _controller.get(); }

    GeneralImprovementsPersistenceManager* Persistence() const { return _persistence.get(); }

    CurrencyController* PurchaseCurrency() const;

    /// Expires when the module's runtime objects go (its stop, or a new set-up).
    std::weak_ptr<const bool> RuntimeToken() const { return _runtimeToken; }

    /// The base stop; then the pending save is written, the controller's events lose their
    /// subscribers, and the runtime objects go.
    void Stop() override;

    /// For code-built modules (tests, tools).
    void SetSettings(GeneralImprovementsSettings* settings);

    void SetGenerators(Generators::GeneratorsModule* generators) { _generators = generators; }

protected:
    const Framework::ModuleSettings* BaseSettings() const override;
    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    void DisposeRuntime();

    Framework::SettingsSlot<GeneralImprovementsSettings> _settings;
    std::unique_ptr<GeneralImprovementsSettings> _defaultSettings;
    Generators::GeneratorsModule* _generators = nullptr;
    // Declared so that the persistence manager goes first: its last save reads the window.
    std::unique_ptr<GeneralImprovementsController> _controller;
    std::unique_ptr<GeneralImprovementsPersistenceManager> _persistence;
    std::shared_ptr<const bool> _runtimeToken;
};

} // namespace Economy::Improvements
