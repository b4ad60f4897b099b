#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"
#include "platform/core/Object.h"

#include <memory>

namespace Economy::Generators {
class GeneratorsModule;
}

namespace Economy::Boost {

class TemporaryBoostController;
class TemporaryBoostPersistenceManager;
class TemporaryBoostsSettings;

/// The temporary boost: for as long as boost time is left, every floor's batch income is
/// multiplied by one factor; the end survives restarts and the offline income gets its boosted
/// share. Set-up reads the save record and builds the controller; initialisation applies a
/// boost that is still running. Fields: "_settings" (a `TemporaryBoostsSettings` asset name),
/// "_generators" (the `GeneratorsModule` whose floors are boosted). Main thread only.
class TemporaryBoostModule final : public Framework::Module
{
public:
    TemporaryBoostModule();
    ~TemporaryBoostModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// The settings; the defaults (logged at set-up) when the asset names none.
    TemporaryBoostsSettings& Settings() const;

    void SetSettings(TemporaryBoostsSettings* settings);

    /// Null when the asset names none (logged at set-up) or the module is gone.
    Generators::GeneratorsModule* GetGeneratorsModule() const;
    void SetGeneratorsModule(Generators::GeneratorsModule* generators);

    /// Null before set-up and after a stop.
    TemporaryBoostController* Controller() const { return _controller.get(); }

    TemporaryBoostPersistenceManager* Persistence() const { return _persistence.get(); }

    /// The base stop; then the persistence manager and the controller are disposed (the factor
    /// leaves the floors, so that a later initialisation does not apply it twice).
    void Stop() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override;
    void RunSetup(Framework::Callback callback) override;
    /// Builds the runtime first when a stop took it away without a new set-up.
    void RunInit(Framework::Callback callback) override;

private:
    void CreateRuntime();
    void DisposeRuntime();

    Framework::SettingsSlot<TemporaryBoostsSettings> _settings;
    std::unique_ptr<TemporaryBoostsSettings> _defaultSettings;
    // Watched through its base, so that the reference follows the asset rather than its tower.
    Platform::Ref<Framework::Module> _generatorsLife;
    Generators::GeneratorsModule* _generators = nullptr;
    std::unique_ptr<TemporaryBoostPersistenceManager> _persistence;
    std::unique_ptr<TemporaryBoostController> _controller;
};

} // namespace Economy::Boost
