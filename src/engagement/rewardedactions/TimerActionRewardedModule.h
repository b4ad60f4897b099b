#pragma once

#include "engagement/rewardedactions/TimerActionRewardedSettings.h"
#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"

#include <memory>

namespace Engagement::RewardedActions {

class TimerActionRewardedController;
class TimerActionRewardedPersistenceManager;

/// One refilling allowance (the spin wheel, the free pack, a video reward). Field: "_settings" (a
/// `TimerActionRewardedSettings` asset). Its view key names the allowance in texts and sprites.
/// Main thread only.
class TimerActionRewardedModule final : public Framework::Module
{
public:
    TimerActionRewardedModule();
    ~TimerActionRewardedModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    TimerActionRewardedSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(TimerActionRewardedSettings* settings) { _settings.Set(settings); }

    /// Null before set-up and after a stop.
    TimerActionRewardedController* Controller() const { return _controller.get(); }

    TimerActionRewardedPersistenceManager* Persistence() const { return _persistence.get(); }

    void Stop() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    void DisposeRuntime();

    Framework::SettingsSlot<TimerActionRewardedSettings> _settings;
    std::unique_ptr<TimerActionRewardedPersistenceManager> _persistence;
    std::unique_ptr<TimerActionRewardedController> _controller;
};

} // namespace Engagement::RewardedActions
