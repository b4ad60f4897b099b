#pragma once

#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsProvider.h"
#include "engagement/missions/MissionsSettings.h"
#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"

#include <memory>
#include <string>

namespace Engagement::Missions {

class MissionsPersistenceManager;

/// A missions module: its sets, its current missions and its save file. Field: "_settings"
/// (the `MissionsSettings` asset name). Main thread only.
class MissionsModule : public Framework::Module
{
public:
    MissionsModule();
    ~MissionsModule() override;

    bool StartsAlongsideEarlierModules() const override { return true; }

    /// Null when the asset names none.
    MissionsSettings* Settings() const { return _settings.Get(); }

    /// Exists from set-up until the module stops.
    MissionsController* Controller() const { return _controller.get(); }

    MissionsPersistenceManager* Persistence() const { return _persistence.get(); }

    std::string PersistenceKey() const override;
    void Deserialize(const Platform::FieldReader& fields) override;
    void Stop() override;

    void SetSettings(MissionsSettings* settings) { _settings.Set(settings); }

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    void DisposeRuntime();

    Framework::SettingsSlot<MissionsSettings> _settings;
    std::unique_ptr<MissionsPersistenceManager> _persistence;
    std::unique_ptr<MissionsController> _controller;
};

} // namespace Engagement::Missions
