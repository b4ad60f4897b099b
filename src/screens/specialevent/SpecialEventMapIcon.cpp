/*
 * Swaps a default HUD object for a timed event's icon and countdown, and back again. Start waits
 * for the events module to initialise when it has not yet, then Setup picks one of two states from
 * the controller. The shown state holds the two end subscriptions and the countdown schedule; the
 * hidden state holds only the subscription to OnAvailable. HideSpecialEventIcon finishes by
 * calling WaitForAvailable, whose handler leads back to ShowSpecialEventIcon, so the two states
 * hand over to each other for as long as the component lives.
 */
#include "screens/specialevent/SpecialEventMapIcon.h"

#include "engagement/timedevents/TimerEvent.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "engagement/timedevents/TimerEventsSettings.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/timers/TimeHelper.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/specialevent/SpecialEventCommon.h"

#include <algorithm>

namespace Screens::SpecialEvent {

void SpecialEventMapIcon::Start()
{
    Engagement::TimedEvents::TimerEventsModule* module = FindEventsModule(_specialEventsModule);
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        Setup();
        return;
    }
    // One-shot: the handler drops its own subscription before Setup, so a later initialise signal
    // does not run Setup again from here.
    _initialize = module->OnInitialize().Subscribe([this]() {
        _initialize.Reset();
        Setup();
    });
}

// Available and Active share one path. Other states go through the hide path even if nothing was
// shown, because that path also starts the wait for the next event.
void SpecialEventMapIcon::Setup()
{
    const Engagement::TimedEvents::TimerEventsController* controller = EventsController(_specialEventsModule);
    if (controller == nullptr)
    {
        return;
    }
    if (controller->State() == EEventState::Available || controller->State() == EEventState::Active)
    {
        ShowSpecialEventIcon();
        return;
    }
    HideSpecialEventIcon();
}

void SpecialEventMapIcon::WaitForAvailable()
{
    Engagement::TimedEvents::TimerEventsController* controller = EventsController(_specialEventsModule);
    if (controller == nullptr)
    {
        return;
    }
    _available = controller->OnAvailable().Subscribe([this](Engagement::TimedEvents::TimerEvent*) {
        _available.Reset();
        ShowSpecialEventIcon();
    });
}

void SpecialEventMapIcon::ShowSpecialEventIcon()
{
    // Both lookups come before the first change, so when either fails the widgets and _showing
    // stay as they were.
    Engagement::TimedEvents::TimerEventsController* controller = EventsController(_specialEventsModule);
    const Engagement::TimedEvents::TimerEventsModule* module = FindEventsModule(_specialEventsModule);
    if (controller == nullptr || module == nullptr)
    {
        return;
    }
    _showing = true;
    if (Platform::GameObject* fallback = _defaultIconImage.Get())
    {
        fallback->SetActive(false);
    }
    if (Platform::UI::Image* icon = _specialEventIconImage.Get())
    {
        icon->GetGameObject().SetActive(true);
        // The icon is the first listed event's, whichever event was drawn.
        if (const Engagement::TimedEvents::TimerEvent* first = module->Settings().FirstEvent())
        {
            icon->SetSprite(first->Key() + "MapIcon");
        }
    }
    if (Platform::GameObject* panel = _panel.Get())
    {
        panel->SetActive(true);
    }
    // One handler serves both endings. Whichever fires first resets both subscriptions inside
    // HideSpecialEventIcon.
    auto hide = [this](Engagement::TimedEvents::TimerEvent*) {
        HideSpecialEventIcon();
    };
    _availableEnd = controller->OnAvailableEnd().Subscribe(hide);
    _end = controller->OnEnd().Subscribe(hide);
    if (_countdown.Get() != nullptr)
    {
        auto& scheduler = Platform::Engine::Current().GetScheduler();
        // A repeated show must not leave two schedules running, so the old one goes first. The
        // direct update then fills the label at once instead of one kTick later.
        scheduler.Cancel(_ticking);
        UpdateCountdown();
        _ticking = scheduler.Every(
            kTick, [this]() { UpdateCountdown(); }, this, Platform::ETimeKind::Real);
    }
}

void SpecialEventMapIcon::HideSpecialEventIcon()
{
    _showing = false;
    _availableEnd.Reset();
    _end.Reset();
    // This also runs from OnDestroy-like moments of the program's life where no engine may be
    // current; the cancel is then skipped.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_ticking);
    }
    if (Platform::GameObject* fallback = _defaultIconImage.Get())
    {
        fallback->SetActive(true);
    }
    if (Platform::UI::Image* icon = _specialEventIconImage.Get())
    {
        icon->GetGameObject().SetActive(false);
        icon->SetSprite(std::string());
    }
    if (Platform::GameObject* panel = _panel.Get())
    {
        panel->SetActive(false);
    }
    WaitForAvailable();
}

void SpecialEventMapIcon::UpdateCountdown()
{
    const Engagement::TimedEvents::TimerEventsController* controller = EventsController(_specialEventsModule);
    Platform::UI::Label* text = _countdown.Get();
    if (controller == nullptr || text == nullptr)
    {
        return;
    }
    // The end time has to be on the same clock as RealtimeSinceStartup. With an end of 500.0, a
    // reading of 487.5 leaves 12.5 to show; a reading of 500.2 gives -0.2, which is shown as 0 and
    // stops the schedule.
    const double left = controller->CurrentTimerEndTime() - Framework::TimeHelper::RealtimeSinceStartup();
    text->SetText(Framework::BigNumbersHelper::FormatAsTime(std::max(left, 0.0), true, "s", "m", "h", "d"));
    if (left <= 0.0)
    {
        Platform::Engine::Current().GetScheduler().Cancel(_ticking);
    }
}

void SpecialEventMapIcon::ShowSpecialEventEnter()
{
    // A tap counts only while the event's icon is up.
    if (!_showing)
    {
        return;
    }
    if (Game::ScreenView* view = Game::ScreenView::Find(_enterView))
    {
        view->Show();
    }
}

// The subscriptions and the schedule hold callbacks that capture this object's raw pointer, so
// they must all be dropped before it goes.
void SpecialEventMapIcon::OnDestroy()
{
    _initialize.Reset();
    _available.Reset();
    _availableEnd.Reset();
    _end.Reset();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_ticking);
    }
}

void SpecialEventMapIcon::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_specialEventsModule", _specialEventsModule);
    _defaultIconImage.Read(fields, "_defaultIconImage");
    _specialEventIconImage.Read(fields, "_specialEventIconImage");
    _panel.Read(fields, "_panel");
    _countdown.Read(fields, "_countdown");
    fields.Read("_enterView", _enterView);
}

} // namespace Screens::SpecialEvent
