#pragma once

#include "fishing/FishingGameController.h"
#include "fishing/FishingGameSettings.h"
#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"

#include <memory>

namespace Fishing {

/// The fishing mini-game of the fishing scene: its settings and the trip of this visit. Nothing
/// is saved; the scene's modules are cleared when it is left, so every visit draws a new trip.
/// Field: "_settings" (a `FishingGameSettings` asset). Main thread only.
class FishingGameModule final : public Framework::Module
{
public:
    FishingGameModule();
    ~FishingGameModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    FishingGameSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(FishingGameSettings* settings) { _settings.Set(settings); }

    /// Null before set-up and after a stop.
    FishingGameController* Controller() const { return _controller.get(); }

    void Stop() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    /// Applies the remote settings, draws the trip and calls back a frame later.
    void RunSetup(Framework::Callback callback) override;
    /// Calls back a frame later.
    void RunInit(Framework::Callback callback) override;

private:
    Framework::SettingsSlot<FishingGameSettings> _settings;
    std::unique_ptr<FishingGameController> _controller;
};

} // namespace Fishing
