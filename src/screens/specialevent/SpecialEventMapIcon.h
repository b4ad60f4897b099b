#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"

#include <string>

namespace Platform::UI {
class Image;
class Label;
} // namespace Platform::UI

namespace Screens::SpecialEvent {

/// The event's icon on the HUD: while a special event is available or running, the default image
/// gives way to the event's map icon (the sprite "<first event>MapIcon"), with the time left of
/// the event's current state beside it; a tap opens the entry popup, as the map's islands do.
/// When the availability or the event ends it goes back to the default and waits for the next
/// event. Nothing runs while no event is on: only the countdown ticks, every 0.1 s, while shown.
/// Fields: "_specialEventsModule" (module key, "SpecialEvents"), "_defaultIconImage" (object;
/// optional), "_specialEventIconImage" (image object), "_panel" (object shown with the event's
/// icon, the HUD link; optional), "_countdown" (label object; optional), "_enterView" (the
/// template key of the popup a tap opens, "SpecialEventEnter"). Main thread only.
class SpecialEventMapIcon final : public Platform::Component
{
public:
    static constexpr double kTick = 0.1;

    /// The link's button.
    void ShowSpecialEventEnter();

    /// The event's icon is up.
    bool ShowsEventIcon() const { return _showing; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Setup();
    void WaitForAvailable();
    void ShowSpecialEventIcon();
    void HideSpecialEventIcon();
    void UpdateCountdown();

    std::string _specialEventsModule = "SpecialEvents";
    Platform::ObjectRef _defaultIconImage;
    Platform::ComponentRef<Platform::UI::Image> _specialEventIconImage;
    Platform::ObjectRef _panel;
    Platform::ComponentRef<Platform::UI::Label> _countdown;
    std::string _enterView = "SpecialEventEnter";
    bool _showing = false;
    Platform::Subscription _initialize;
    Platform::Subscription _available;
    Platform::Subscription _availableEnd;
    Platform::Subscription _end;
    Platform::ScheduleHandle _ticking;
};

} // namespace Screens::SpecialEvent
