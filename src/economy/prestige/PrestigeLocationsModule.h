#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"
#include "platform/core/Object.h"

#include <memory>

namespace Economy::Prestige {

class PrestigeLocationsManager;
class PrestigeLocationsSettings;
class PrestigeModule;

/// The locations of the tower. Fields: "_settings" (a `PrestigeLocationsSettings` asset name),
/// "_prestige" (the `PrestigeModule` whose count decides the location). Main thread only.
class PrestigeLocationsModule final : public Framework::Module
{
public:
    PrestigeLocationsModule();
    ~PrestigeLocationsModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// The settings; no locations (logged at set-up) when the asset names none.
    const PrestigeLocationsSettings& Settings() const;
    PrestigeModule* Prestige() const;

    PrestigeLocationsManager* Manager() const { return _manager.get(); }

    /// The base stop, then the manager's disposal.
    void Stop() override;

    /// For modules made in code (tests).
    void SetSettings(PrestigeLocationsSettings* settings);
    void SetPrestige(PrestigeModule* prestige);

protected:
    const Framework::ModuleSettings* BaseSettings() const override;
    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    Framework::SettingsSlot<PrestigeLocationsSettings> _settings;
    Platform::Ref<PrestigeModule> _prestige;
    std::unique_ptr<PrestigeLocationsManager> _manager;
};

} // namespace Economy::Prestige
