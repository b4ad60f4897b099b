#pragma once

#include "engagement/rateus/RateUsSettings.h"
#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"

#include <memory>

namespace Engagement::RateUs {

class RateUsController;
class RateUsPersistenceManager;

/// The rate-us prompt. Field: "_settings" (a `RateUsSettings` asset). Every initialisation is one
/// session. Main thread only.
class RateUsModule final : public Framework::Module
{
public:
    RateUsModule();
    ~RateUsModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    RateUsSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(RateUsSettings* settings) { _settings.Set(settings); }

    /// Null before set-up and after a stop.
    RateUsController* Controller() const { return _controller.get(); }

    RateUsPersistenceManager* Persistence() const { return _persistence.get(); }

    void Stop() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    void DisposeRuntime();

    Framework::SettingsSlot<RateUsSettings> _settings;
    std::unique_ptr<RateUsPersistenceManager> _persistence;
    std::unique_ptr<RateUsController> _controller;
};

} // namespace Engagement::RateUs
