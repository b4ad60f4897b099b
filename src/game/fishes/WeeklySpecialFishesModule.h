/*
 * Declares the module that ties the offers' settings, save record and controller to the
 * framework's life cycle. Settings and the fishes module come from Deserialize or the setters and
 * stay in place after a stop, while the controller and persistence manager are owned here and live
 * from RunSetup until teardown. Code that reaches the offers through Controller() has to allow for
 * null.
 */
#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"
#include "game/fishes/WeeklySpecialFishesSettings.h"

#include <memory>

namespace Game {

class SpecialFishesModule;
class WeeklySpecialFishesController;
class WeeklySpecialFishesPersistenceManager;

/// The special fishes offered for sale each day. Fields: "_settings" (a
/// `WeeklySpecialFishesSettings` asset), "_specialFishesModule" (whose fishes are offered and
/// owned). Main thread only.
class WeeklySpecialFishesModule final : public Framework::Module
{
public:
    // Constructor and destructor are defined in the .cpp, where the types held by the unique_ptr
    // members are complete.
    WeeklySpecialFishesModule();
    ~WeeklySpecialFishesModule() override;

    bool StartsAlongsideEarlierModules() const override { return true; }

    void Deserialize(const Platform::FieldReader& fields) override;

    // Falls back to a default when no asset is set, whereas BaseSettings() passes on the null.
    WeeklySpecialFishesSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(WeeklySpecialFishesSettings* settings) { _settings.Set(settings); }

    SpecialFishesModule* GetSpecialFishesModule() const { return _specialFishesModule.Get(); }

    void SetSpecialFishesModule(SpecialFishesModule* module);

    /// Null before set-up and after a stop.
    WeeklySpecialFishesController* Controller() const { return _controller.get(); }

    WeeklySpecialFishesPersistenceManager* Persistence() const { return _persistence.get(); }

    void Stop() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override;

private:
    void DisposeRuntime();

    Framework::SettingsSlot<WeeklySpecialFishesSettings> _settings;
    Platform::Ref<SpecialFishesModule> _specialFishesModule;
    std::unique_ptr<WeeklySpecialFishesPersistenceManager> _persistence;
    std::unique_ptr<WeeklySpecialFishesController> _controller;
};

} // namespace Game
