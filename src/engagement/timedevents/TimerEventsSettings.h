#pragma once

#include "engagement/timedevents/TimerEvent.h"
#include "framework/blocks/ITimerConfig.h"
#include "framework/persistence/PersistenceSettings.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/core/Object.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Framework {
class RemoteConfig;
}

namespace Engagement::TimedEvents {

class TimerEventsModule;

/// One weighted event of the draw; its index is its position in the list.
class RandomEventChances final : public Framework::IPickChances<TimerEvent>
{
public:
    RandomEventChances() = default;

    RandomEventChances(TimerEvent* event, float chances, int index)
        : _event(event)
        , _chances(chances)
        , _index(index)
    { }

    /// Null when the entry names no event (or it is gone).
    TimerEvent* Pick() const { return _event.Get(); }

    float Chances() const override { return _chances; }

    int Index() const { return _index; }

    void AssignValues(TimerEvent* event, float chances)
    {
        _event = event;
        _chances = chances;
    }

    void SetIndex(int index) { _index = index; }

private:
    Platform::Ref<TimerEvent> _event;
    float _chances = 0.0f;
    int _index = 0;
};

/// A timed-events cycle's settings. Fields (besides the persistence ones): "_cooldownTimer",
/// "_useAvailableTimer", "_availableTimer", "_autoBeginEventOnAvailable", "_useEndTimer",
/// "_endTimer" (timer records), "_autoFinish", "_repeat", "_usePersistence", "_eventsChances"
/// ([{"_event": event asset name, "_chances": weight}], in order), "_useRemoteConfig",
/// "_remoteConfig" (the downloader asset), "_allTimerEvents" (event asset names remote
/// configuration may use). Remote JSON under the module key followed by "Settings":
/// {"repeat", "cooldownTimerConfig", "useAvailableTimer", "availableTimerConfig",
/// "autoBeginEventOnAvailable", "useEndTimer", "endTimerConfig",
/// "eventChancesConfig": [{"eventKey", "chances"}]}.
class TimerEventsSettings final : public Framework::PersistenceSettings
{
public:
    static constexpr size_t kMaxRemoteText = 64 * 1024;
    static constexpr size_t kMaxEvents = 256;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// Applies the remote configuration once per process.
    void Setup(const TimerEventsModule& module);
    /// Applies a remote record; the whole record is checked first and nothing changes when any of
    /// it is bad (logged). Entries naming no known event are dropped with a warning. Answers
    /// whether it was applied.
    bool FromJson(std::string_view json);

    const Framework::ITimerConfig* CooldownTimer() const { return _cooldownTimer.get(); }

    bool UseAvailableTimer() const { return _useAvailableTimer; }

    const Framework::ITimerConfig* AvailableTimer() const { return _availableTimer.get(); }

    bool AutoBeginEventOnAvailable() const { return _autoBeginEventOnAvailable; }

    bool UseEndTimer() const { return _useEndTimer; }

    const Framework::ITimerConfig* EndTimer() const { return _endTimer.get(); }

    bool AutoFinish() const { return _autoFinish; }

    bool Repeat() const { return _repeat; }

    bool UsePersistence() const override { return _usePersistence; }

    /// The weighted events, in order; may be empty.
    const std::vector<RandomEventChances>& EventsChances() const { return _eventsChances; }

    /// The first weighted event; null when there is none.
    TimerEvent* FirstEvent() const { return _eventsChances.empty() ? nullptr : _eventsChances.front().Pick(); }

    void SetCooldownTimer(std::unique_ptr<Framework::ITimerConfig> timer) { _cooldownTimer = std::move(timer); }

    void SetAvailableTimer(bool use, std::unique_ptr<Framework::ITimerConfig> timer)
    {
        _useAvailableTimer = use;
        _availableTimer = std::move(timer);
    }

    void SetEndTimer(bool use, std::unique_ptr<Framework::ITimerConfig> timer)
    {
        _useEndTimer = use;
        _endTimer = std::move(timer);
    }

    void SetAutoBeginEventOnAvailable(bool value) { _autoBeginEventOnAvailable = value; }

    void SetAutoFinish(bool value) { _autoFinish = value; }

    void SetRepeat(bool value) { _repeat = value; }

    void SetUsePersistence(bool value) { _usePersistence = value; }

    /// Each entry's index becomes its position.
    void SetEventsChances(std::vector<RandomEventChances> chances);

    void SetAllTimerEvents(const std::vector<TimerEvent*>& events);

private:
    std::unique_ptr<Framework::ITimerConfig> _cooldownTimer;
    bool _useAvailableTimer = false;
    std::unique_ptr<Framework::ITimerConfig> _availableTimer;
    bool _autoBeginEventOnAvailable = false;
    bool _useEndTimer = false;
    std::unique_ptr<Framework::ITimerConfig> _endTimer;
    bool _autoFinish = false;
    bool _repeat = false;
    bool _usePersistence = true;
    std::vector<RandomEventChances> _eventsChances;
    bool _useRemoteConfig = false;
    Platform::Ref<Framework::RemoteConfig> _remoteConfig;
    bool _isSetup = false;
    std::vector<Platform::Ref<TimerEvent>> _allTimerEvents;
};

} // namespace Engagement::TimedEvents
