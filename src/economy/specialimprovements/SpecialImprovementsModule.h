#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"
#include "platform/core/Object.h"

#include <memory>

namespace Economy::SpecialImprovements {

class SpecialImprovementsController;
class SpecialImprovementsPersistenceManager;
class SpecialImprovementsSettings;

/// The special improvements: levelled upgrades bought with the hard currency, each executing
/// its mechanic at every purchase and again for all its levels when the game loads. List it after
/// the modules its mechanics act on (generators, prestige). Field: "_settings" (a
/// `SpecialImprovementsSettings` asset name). Main thread only.
class SpecialImprovementsModule final : public Framework::Module
{
public:
    SpecialImprovementsModule();
    ~SpecialImprovementsModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// The settings; empty settings (logged at set-up) when the asset names none.
    SpecialImprovementsSettings& Settings() const;

    SpecialImprovementsController* Controller() const { return _controller.get(); }

    SpecialImprovementsPersistenceManager* Persistence() const { return _persistence.get(); }

    /// Initialised, or restoring its improvements' effects during its own initialisation (when
    /// its own price-lowering mechanics must already act).
    bool IsReady() const { return IsInitialized() || _initializing; }

    /// The base stop, then the persistence manager's disposal.
    void Stop() override;

    /// For modules made in code (tests).
    void SetSettings(SpecialImprovementsSettings* settings);

protected:
    const Framework::ModuleSettings* BaseSettings() const override;
    /// Applies the remote override (once per run), loads the record, builds the improvements,
    /// drops the loaded record; calls back one frame later.
    void RunSetup(Framework::Callback callback) override;
    /// Restores every improvement's effects; calls back at once.
    void RunInit(Framework::Callback callback) override;

private:
    Framework::SettingsSlot<SpecialImprovementsSettings> _settings;
    std::unique_ptr<SpecialImprovementsController> _controller;
    std::unique_ptr<SpecialImprovementsPersistenceManager> _persistence;
    bool _initializing = false;
};

} // namespace Economy::SpecialImprovements
