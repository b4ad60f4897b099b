/*
 * Declares the module that owns the notifications controller and the references it works from. The
 * framework drives it through Deserialize, RunSetup, RunInit and Stop, while other code reaches
 * the controller through a pointer that is valid just between set-up and stop. The settings have a
 * built-in fallback, whereas the related modules are plain nullable lookups.
 */
#pragma once

#include "engagement/notifications/NotificationsSettings.h"
#include "framework/modules/Module.h"
#include "platform/core/Object.h"

#include <memory>

namespace Economy::Generators {
// Forward declarations are enough here, because the references below are stored as
// Framework::Module and the casts to these types are made in the source file.
class GeneratorsModule;
}

namespace Engagement::DailyRewards {
class TimerActionProgresiveRewardModule;
}

namespace Engagement::RewardedActions {
class TimerActionRewardedModule;
}

namespace Engagement::Deals {
class DealsModule;
}

namespace Engagement::Notifications {

class NotificationsController;

/// The local notifications of the game. Fields: "_settings" (a `NotificationsSettings` asset),
/// and the modules whose notifications it schedules, each optional: "_generators",
/// "_dailyRewards", "_spinWheel", "_deals". Main thread only.
class NotificationsModule final : public Framework::Module
{
public:
    NotificationsModule();
    ~NotificationsModule() override;

    bool StartsAlongsideEarlierModules() const override { return true; }

    void Deserialize(const Platform::FieldReader& fields) override;

    const NotificationsSettings& Settings() const;

    Economy::Generators::GeneratorsModule* Generators() const;
    DailyRewards::TimerActionProgresiveRewardModule* DailyRewards() const;
    RewardedActions::TimerActionRewardedModule* SpinWheel() const;
    Deals::DealsModule* DealsModule() const;

    // Passing null brings back the default delays at the next Settings() call.
    void SetSettings(NotificationsSettings* settings) { _settings = settings; }

    void SetModules(
        Economy::Generators::GeneratorsModule* generators,
        DailyRewards::TimerActionProgresiveRewardModule* dailyRewards,
        RewardedActions::TimerActionRewardedModule* spinWheel, Deals::DealsModule* deals);

    /// Null before set-up and after a stop.
    NotificationsController* Controller() const { return _controller.get(); }

    void Stop() override;

protected:
    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    // Shared by Stop and by a repeated set-up; does nothing when there is no controller.
    void DisposeRuntime();

    Platform::Ref<NotificationsSettings> _settings;
    Platform::Ref<Framework::Module> _generators;
    Platform::Ref<Framework::Module> _dailyRewards;
    Platform::Ref<Framework::Module> _spinWheel;
    Platform::Ref<Framework::Module> _deals;
    // Holds a reference to this module, so it must not outlive it.
    std::unique_ptr<NotificationsController> _controller;
    // Never deserialized here: it keeps the initial values of NotificationsSettings and is what
    // Settings() returns when _settings is empty.
    NotificationsSettings _defaultSettings;
};

} // namespace Engagement::Notifications
