#pragma once

#include "engagement/timedevents/TimerEventsSettings.h"
#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"

#include <memory>

namespace Engagement::TimedEvents {

class TimerEventsController;
class TimerEventsPersistenceManager;

/// A cycle of limited-time events (the special events, the fishing event). Field: "_settings"
/// (a `TimerEventsSettings` asset). Main thread only.
class TimerEventsModule final : public Framework::Module
{
public:
    TimerEventsModule();
    ~TimerEventsModule() override;

    bool StartsAlongsideEarlierModules() const override { return true; }

    void Deserialize(const Platform::FieldReader& fields) override;

    TimerEventsSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(TimerEventsSettings* settings) { _settings.Set(settings); }

    /// Null before set-up and after a stop.
    TimerEventsController* Controller() const { return _controller.get(); }

    /// Null without persistence, before initialisation and after a stop.
    TimerEventsPersistenceManager* Persistence() const { return _persistence.get(); }

    void Stop() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    void DisposeRuntime();

    Framework::SettingsSlot<TimerEventsSettings> _settings;
    std::unique_ptr<TimerEventsPersistenceManager> _persistence;
    std::unique_ptr<TimerEventsController> _controller;
};

} // namespace Engagement::TimedEvents
