#pragma once

#include "engagement/dailyrewards/TimerActionProgresiveRewardSettings.h"
#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"

#include <memory>

namespace Engagement::DailyRewards {

class TimerActionProgresiveRewardController;
class TimerActionProgresiveRewardPersistenceManager;

/// The daily rewards: a ladder claimed one reward per refresh period. Field: "_settings" (a
/// `TimerActionProgresiveRewardSettings` asset). Main thread only.
class TimerActionProgresiveRewardModule final : public Framework::Module
{
public:
    TimerActionProgresiveRewardModule();
    ~TimerActionProgresiveRewardModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    TimerActionProgresiveRewardSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(TimerActionProgresiveRewardSettings* settings) { _settings.Set(settings); }

    /// Null before set-up and after a stop.
    TimerActionProgresiveRewardController* Controller() const { return _controller.get(); }

    TimerActionProgresiveRewardPersistenceManager* Persistence() const { return _persistence.get(); }

    void Stop() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    void DisposeRuntime();

    Framework::SettingsSlot<TimerActionProgresiveRewardSettings> _settings;
    std::unique_ptr<TimerActionProgresiveRewardPersistenceManager> _persistence;
    std::unique_ptr<TimerActionProgresiveRewardController> _controller;
};

} // namespace Engagement::DailyRewards
