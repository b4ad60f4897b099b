#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "screens/progress/ISpecialEventIslands.h"

#include <string>
#include <vector>

namespace Platform::UI {
class Label;
}

namespace Screens::SpecialEvent {

/// One island of the map: the event's picture with the countdown of the current state, and its
/// edge button that stands for it while it is not wholly in view; both open the entry popup.
/// Fields: "_image" (the island's picture), "_remainingTimeText" (label). Template:
/// `assets/specialevent/SpecialEventIsland.json`.
class SpecialEventIslandPanel final : public Platform::Component
{
public:
    static constexpr double kButtonDuration = 0.2;

    /// Dresses the island for the event and starts its countdown.
    void Setup(const std::string& eventKey, Platform::GameObject* linkedButton, const std::string& eventsModule);
    /// Shows the edge button while the island is not wholly on screen.
    void CheckVisible();
    void UpdateRemainingTimeText();
    /// Both shrink away and are destroyed.
    void HideIsland();
    /// The entry popup.
    void ShowSpecialEventEnter();

    bool Showing() const { return _showing; }

    Platform::GameObject* LinkedButton() const { return _linkedButton.Get(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    Platform::ComponentRef<Platform::Transform> _image;
    Platform::ComponentRef<Platform::UI::Label> _remainingTimeText;
    Platform::Ref<Platform::GameObject> _linkedButton;
    std::string _eventsModule;
    bool _showing = false;
    bool _checked = false;
    Platform::ScheduleHandle _timer;
    Platform::Tween::Tween _buttonTween;
    Platform::Subscription _buttonClick;
};

/// The special-event islands of the prestige map: while an event is available or running, one
/// island per event of the events' settings at its position, each with its edge button in the
/// buttons container (which stays put while the map scrolls). They go when the availability or the
/// event ends (a missing island is passed over, the removal always completes) and come back at the
/// next availability; a prestige takes them away for good. Fields: "_eventsModule" (module key,
/// "SpecialEvents"), "_buttonsContainer", "_islandPositions" ([x, y, x, y, ...] per event),
/// "_islandTemplate", "_buttonTemplate". Main thread only.
class SpecialEventIslands final : public Platform::Component, public Progress::ISpecialEventIslands
{
public:
    void Setup(Progress::MapScreen& map) override;
    void Hide() override;
    /// Drops every subscription.
    void Dispose();

    /// The islands built now, in the events' order (a slot is null once its island has gone).
    std::vector<SpecialEventIslandPanel*> Islands() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void Init();
    void WaitForAvailable();
    void Build();
    void HideIslands();

    std::string _eventsModule = "SpecialEvents";
    Platform::ComponentRef<Platform::Transform> _buttonsContainer;
    std::vector<float> _islandPositions;
    std::string _islandTemplate = "SpecialEventIsland";
    std::string _buttonTemplate = "SpecialEventIslandButton";
    Progress::MapScreen* _map = nullptr;
    std::vector<Platform::Ref<Platform::GameObject>> _islands;
    Platform::Subscription _available;
    Platform::Subscription _availableEnd;
    Platform::Subscription _end;
    Platform::Subscription _scroll;
};

} // namespace Screens::SpecialEvent
