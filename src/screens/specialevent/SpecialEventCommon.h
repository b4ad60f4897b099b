#pragma once

#include "engagement/timedevents/TimerEventsController.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/time/Scheduler.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class GameObject;
class Transform;
} // namespace Platform

namespace Engagement::Missions {
class MissionsModule;
}

namespace Engagement::TimedEvents {
class TimerEventsModule;
}

namespace Game {
class SpecialFishesModule;
class SpecialFishModel;
} // namespace Game

namespace Screens::SpecialEvent {

using EEventState = Engagement::TimedEvents::TimerEventsController::EEventState;

/// The module assets the special-event screens name by key; null (logged) when the key names
/// another kind of module or none.
Engagement::TimedEvents::TimerEventsModule* FindEventsModule(std::string_view key);
Engagement::Missions::MissionsModule* FindMissionsModule(std::string_view key);
Game::SpecialFishesModule* FindFishesModule(std::string_view key);

/// The running controller of the events module, or null before it has started.
Engagement::TimedEvents::TimerEventsController* EventsController(std::string_view key);

/// The key of the current event (the event asset's name); empty without one.
std::string CurrentEventKey(const Engagement::TimedEvents::TimerEventsController& controller);

/// The preference under which the time of the last notice is kept: the module key followed by
/// "SpecialEventNoticeTime".
std::string NoticeTimeKey(std::string_view eventsModuleKey);

/// Writes the current wall-clock timestamp under the notice key.
void WriteNoticeTime(std::string_view eventsModuleKey);

/// The one root object of the template `templateKey`, built under `parent`; null, with an error
/// logged, when the template cannot be built.
Platform::GameObject* InstantiateTemplate(std::string_view templateKey, Platform::Transform& parent);

/// The first `amount` fishes of the module's settings, as icons built from the template under
/// the container (each icon's first image takes the fish's "<key>Icon" sprite).
void FillFishPreview(
    Platform::Transform& container, std::string_view iconTemplate, const Game::SpecialFishesModule& fishes, int amount);

/// The wait before a popup that opens by itself: half a second, then until no screen is open
/// (the first one opened is followed; when it hides the wait starts again), the offline-earnings
/// popup has been dealt with and no tutorial is shown or under way. Once started it ends in the show, whatever
/// the event does meanwhile. Main thread only.
class StartupWait final
{
public:
    static constexpr double kDelay = 0.5;

    StartupWait() = default;
    ~StartupWait();
    StartupWait(const StartupWait&) = delete;
    StartupWait& operator=(const StartupWait&) = delete;

    /// Starts the wait; `show` runs at its end. A wait under way is left alone.
    void Start(const Platform::Object* owner, std::function<void()> show);
    void Cancel();

    bool IsWaiting() const { return static_cast<bool>(_show); }

private:
    void Restart();
    void Check();

    const Platform::Object* _owner = nullptr;
    std::function<void()> _show;
    Platform::ScheduleHandle _wait;
    Platform::Subscription _blocker;
};

} // namespace Screens::SpecialEvent
