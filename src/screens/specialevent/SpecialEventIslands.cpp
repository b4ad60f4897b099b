/*
 * Places the islands of a timed event on the map and gives them enter buttons that show while
 * their island is out of view. SpecialEventIslands follows the event's controller: it builds the
 * islands once the event is available, removes them when availability or the event ends, then
 * waits for the next availability. Map scrolling is passed on to the panels, which compare their
 * place with the map's window and scale their button in or out. A panel also runs its own
 * countdown and, when hidden, releases itself and its button, which lives in a separate container.
 */
#include "screens/specialevent/SpecialEventIslands.h"

#include "engagement/timedevents/TimerEvent.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "engagement/timedevents/TimerEventsSettings.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/timers/TimeHelper.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/progress/MapScreen.h"
#include "screens/specialevent/SpecialEventCommon.h"

#include <algorithm>

namespace Screens::SpecialEvent {

namespace {
constexpr std::string_view kLogClass = "SpecialEventIslands";
constexpr double kTick = 0.1;

// The island against the map's window (the scrolled content's parent), both in the same space.
bool WhollyOnScreen(const Platform::Transform& transform)
{
    const auto* rect = transform.AsRect();
    const Platform::Transform* content = transform.Parent();
    const Platform::Transform* window = content != nullptr ? content->Parent() : nullptr;
    const auto* windowRect = window != nullptr ? window->AsRect() : nullptr;
    // Without both rectangles the island counts as out of view, which keeps its button showing.
    if (rect == nullptr || windowRect == nullptr)
    {
        return false;
    }
    const Platform::Rect screen = windowRect->RectInRoot();
    const Platform::Rect island = rect->RectInRoot();
    // The edges count as inside, and any overhang as outside: in a window from 0 to 100, an island
    // from 60 to 100 is wholly on screen, one from 90 to 110 is not.
    return island.x >= screen.x && island.y >= screen.y && island.XMax() <= screen.XMax()
        && island.YMax() <= screen.YMax();
}
} // namespace

// ---- One island --------------------------------------------------------------------------------

void SpecialEventIslandPanel::Setup(
    const std::string& eventKey, Platform::GameObject* linkedButton, const std::string& eventsModule)
{
    // Kept for the countdown, which looks the controller up by this key on every tick instead of
    // holding a pointer to it.
    _eventsModule = eventsModule;
    _linkedButton = linkedButton;
    if (Platform::Transform* image = _image.Get(); image != nullptr && !eventKey.empty())
    {
        if (auto* picture = image->GetGameObject().GetComponent<Platform::UI::Image>())
        {
            picture->SetSprite(eventKey + "MapIcon");
        }
    }
    if (linkedButton != nullptr)
    {
        if (auto* button = linkedButton->GetComponent<Platform::UI::Button>())
        {
            _buttonClick = button->OnClick().Subscribe([this]() { ShowSpecialEventEnter(); });
        }
    }
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // Where the island stands on screen is known once the map has laid it out.
    scheduler.NextFrame([this]() { CheckVisible(); }, this);
    // Called once directly so that the text is filled before the first tick. The timer runs on
    // real time, like the clock the countdown is measured against.
    UpdateRemainingTimeText();
    _timer = scheduler.Every(
        kTick, [this]() { UpdateRemainingTimeText(); }, this, Platform::ETimeKind::Real);
}

// Runs a frame after Setup and on every map scroll, so it starts a tween just when the answer
// changes. The _checked flag lets the first call through whatever _showing holds, since the
// button's state has not been settled by then.
void SpecialEventIslandPanel::CheckVisible()
{
    const bool showing = WhollyOnScreen(GetTransform());
    if (_checked && showing == _showing)
    {
        return;
    }
    _checked = true;
    _showing = showing;
    Platform::GameObject* button = _linkedButton.Get();
    if (button == nullptr)
    {
        return;
    }
    // A tween still running from the previous change would pull the same scale the other way.
    _buttonTween.Kill();
    if (showing)
    {
        _buttonTween = Platform::Tween::DoScale(button->GetTransform(), 0.0f, kButtonDuration).OnComplete([this]() {
            // The button is looked up again because it may have gone while the tween ran.
            if (Platform::GameObject* live = _linkedButton.Get())
            {
                live->SetActive(false);
            }
        });
        return;
    }
    // Made active before it grows, as the end of an earlier shrink, or the build itself, left it
    // inactive.
    button->SetActive(true);
    _buttonTween = Platform::Tween::DoScale(button->GetTransform(), 1.0f, kButtonDuration);
}

void SpecialEventIslandPanel::UpdateRemainingTimeText()
{
    const Engagement::TimedEvents::TimerEventsController* controller = EventsController(_eventsModule);
    Platform::UI::Label* text = _remainingTimeText.Get();
    if (controller == nullptr || text == nullptr)
    {
        // The timer is left running here, so the text fills in once a controller is there.
        return;
    }
    // Both values are on the clock since start-up: an end at 120 seen at 90.5 leaves 29.5. At 121
    // the result is -1, which is shown as 0 and stops the timer. If the direct call from Setup
    // already finds nothing left, the timer started after it stops on its first tick.
    const double left = controller->CurrentTimerEndTime() - Framework::TimeHelper::RealtimeSinceStartup();
    text->SetText(Framework::BigNumbersHelper::FormatAsTime(std::max(left, 0.0), true, "s", "m", "h", "d"));
    if (left <= 0.0)
    {
        Platform::Engine::Current().GetScheduler().Cancel(_timer);
    }
}

// Ends the countdown and any running button tween first, then shrinks button and island together
// over the same duration. The objects are released at the end of the island's tween, so they still
// exist for a while after this returns.
void SpecialEventIslandPanel::HideIsland()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_timer);
    _buttonTween.Kill();
    Platform::GameObject* button = _linkedButton.Get();
    if (button != nullptr)
    {
        Platform::Tween::DoScale(button->GetTransform(), 0.0f, kButtonDuration);
    }
    Platform::Tween::DoScale(GetTransform(), 0.0f, kButtonDuration).OnComplete([this]() {
        if (Platform::GameObject* live = _linkedButton.Get())
        {
            // The button goes first: releasing the island's object gives up the object this panel
            // sits on, so nothing of the panel is used after that.
            Framework::AssetsHelper::ReleaseInstance(*live);
        }
        Framework::AssetsHelper::ReleaseInstance(GetGameObject());
    });
}

void SpecialEventIslandPanel::ShowSpecialEventEnter()
{
    if (Game::ScreenView* view = Game::ScreenView::Find("SpecialEventEnter"))
    {
        view->Show();
    }
}

// The button is not a child of the island, so it would stay behind if the island were destroyed
// with its map. The pending check avoids a second release when HideIsland has already released it.
void SpecialEventIslandPanel::OnDestroy()
{
    _buttonClick.Reset();
    _buttonTween.Kill();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_timer);
    }
    if (Platform::GameObject* button = _linkedButton.Get(); button != nullptr && !button->IsPendingDestroy())
    {
        Framework::AssetsHelper::ReleaseInstance(*button);
    }
}

void SpecialEventIslandPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _image.Read(fields, "_image");
    _remainingTimeText.Read(fields, "_remainingTimeText");
}

// ---- The islands -------------------------------------------------------------------------------

void SpecialEventIslands::Setup(Progress::MapScreen& map)
{
    _map = &map;
    // Islands() is asked anew on each scroll, so the handler keeps working across rebuilds and
    // copes with an empty list.
    _scroll = map.OnMapScroll().Subscribe([this]() {
        for (SpecialEventIslandPanel* island : Islands())
        {
            if (island != nullptr)
            {
                island->CheckVisible();
            }
        }
    });
    Init();
}

// An event already available or active will not announce itself again for this map, so its islands
// are built at once; in any other state the announcement is awaited. Without a running controller
// nothing is built or awaited.
void SpecialEventIslands::Init()
{
    Engagement::TimedEvents::TimerEventsController* controller = EventsController(_eventsModule);
    if (controller == nullptr)
    {
        return;
    }
    if (controller->State() == EEventState::Available || controller->State() == EEventState::Active)
    {
        Build();
        return;
    }
    WaitForAvailable();
}

// Serves a single announcement: the handler drops its own subscription and builds. HideIslands
// calls this again, which closes the cycle from one event to the next.
void SpecialEventIslands::WaitForAvailable()
{
    Engagement::TimedEvents::TimerEventsController* controller = EventsController(_eventsModule);
    if (controller == nullptr)
    {
        return;
    }
    _available = controller->OnAvailable().Subscribe([this](Engagement::TimedEvents::TimerEvent*) {
        _available.Reset();
        Build();
    });
}

void SpecialEventIslands::Build()
{
    Engagement::TimedEvents::TimerEventsController* controller = EventsController(_eventsModule);
    const Engagement::TimedEvents::TimerEventsModule* module = FindEventsModule(_eventsModule);
    Platform::RectTransform* container = _map != nullptr ? _map->MapContainer() : nullptr;
    Platform::Transform* buttons = _buttonsContainer.Get();
    // Checked before anything is created, so a missing piece leaves no half-built set and no end
    // subscriptions.
    if (controller == nullptr || module == nullptr || container == nullptr || buttons == nullptr)
    {
        return;
    }
    const std::string current = CurrentEventKey(*controller);
    const auto& chances = module->Settings().EventsChances();
    // One slot per entry of the chances, filled by index. An island that cannot be built leaves
    // its slot empty, so the others keep the positions meant for them.
    _islands.assign(chances.size(), Platform::Ref<Platform::GameObject>());
    for (size_t i = 0; i < chances.size(); i++)
    {
        Platform::GameObject* island = InstantiateTemplate(_islandTemplate, *container);
        auto* panel = island != nullptr ? island->GetComponent<SpecialEventIslandPanel>() : nullptr;
        if (panel == nullptr)
        {
            continue;
        }
        _islands[i] = island;
        // The positions are one flat list of x and y pairs: island 1 takes entries 2 and 3 and
        // needs a list of at least 4. With a shorter list the island stays where its template puts
        // it.
        if (auto* rect = dynamic_cast<Platform::RectTransform*>(&island->GetTransform());
            rect != nullptr && _islandPositions.size() >= 2 * i + 2)
        {
            rect->SetAnchoredPosition({_islandPositions[2 * i], _islandPositions[2 * i + 1]});
        }
        // An event may bring an enter button of its own; the others take the common one.
        const Engagement::TimedEvents::TimerEvent* event = chances[i].Pick();
        // An event with the key "Reef" looks for "ReefEnterButton". The string is a local because
        // the view passed to InstantiateTemplate points into it.
        const std::string own = (event != nullptr ? event->Key() : std::string()) + "EnterButton";
        Platform::GameObject* button = InstantiateTemplate(
            Platform::Engine::Current().GetResources().Exists(own) ? std::string_view(own) : _buttonTemplate, *buttons);
        if (button != nullptr)
        {
            // Starts inactive and at zero scale, so nothing flashes up before the first visibility
            // check; that check brings the button in if the island is out of view.
            button->SetActive(false);
            button->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
        }
        panel->Setup(current, button, _eventsModule);
    }
    // Two ways to finish: the end of availability lets the islands shrink in view, the end of the
    // event switches them off first. Both go through HideIslands, which drops both subscriptions.
    _availableEnd =
        controller->OnAvailableEnd().Subscribe([this](Engagement::TimedEvents::TimerEvent*) { HideIslands(); });
    _end = controller->OnEnd().Subscribe([this](Engagement::TimedEvents::TimerEvent*) {
        // The event is over: nothing of it stays to be tapped while the islands shrink away.
        for (SpecialEventIslandPanel* island : Islands())
        {
            if (island != nullptr)
            {
                island->GetGameObject().SetActive(false);
                if (Platform::GameObject* button = island->LinkedButton())
                {
                    button->SetActive(false);
                }
            }
        }
        HideIslands();
    });
}

void SpecialEventIslands::HideIslands()
{
    // With nothing built there is nothing to remove, and a repeated call does not subscribe to the
    // next availability again.
    if (_islands.empty())
    {
        return;
    }
    // An island that is already gone is passed over; the others still go and the next
    // availability still brings them back.
    for (SpecialEventIslandPanel* island : Islands())
    {
        if (island == nullptr)
        {
            Framework::Log::Warn(kLogClass, "An island had already gone; the others are removed");
            continue;
        }
        island->HideIsland();
    }
    // The list is emptied while the islands are still shrinking. They release themselves, and a
    // new Build can fill the list without meeting the old ones.
    _islands.clear();
    _availableEnd.Reset();
    _end.Reset();
    WaitForAvailable();
}

// Returns one entry per slot, with null for an island that was not built, has gone or is about to
// be destroyed, so callers have to check each pointer. Objects pending destruction still resolve,
// hence the extra test.
std::vector<SpecialEventIslandPanel*> SpecialEventIslands::Islands() const
{
    std::vector<SpecialEventIslandPanel*> out;
    out.reserve(_islands.size());
    for (const auto& island : _islands)
    {
        Platform::GameObject* live = island.Get();
        out.push_back(
            live != nullptr && !live->IsPendingDestroy() ? live->GetComponent<SpecialEventIslandPanel>() : nullptr);
    }
    return out;
}

// Switches everything off at once, without shrinking or releasing. Dispose then drops the
// subscriptions too, so a later event does not bring islands back until Setup is called again.
void SpecialEventIslands::Hide()
{
    if (Platform::Transform* buttons = _buttonsContainer.Get())
    {
        buttons->GetGameObject().SetActive(false);
    }
    for (SpecialEventIslandPanel* island : Islands())
    {
        if (island != nullptr)
        {
            island->GetGameObject().SetActive(false);
        }
    }
    Dispose();
}

// The four handlers capture this component, so both Hide and destruction come through here;
// repeating it does no harm to the islands themselves, which are left as they are.
void SpecialEventIslands::Dispose()
{
    _available.Reset();
    _availableEnd.Reset();
    _end.Reset();
    _scroll.Reset();
}

void SpecialEventIslands::OnDestroy()
{
    Dispose();
}

void SpecialEventIslands::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    // This key leads to both the controller and the settings, and Build hands it on to the panels
    // for their countdowns.
    fields.Read("_eventsModule", _eventsModule);
    _buttonsContainer.Read(fields, "_buttonsContainer");
    fields.Read("_islandPositions", _islandPositions);
    fields.Read("_islandTemplate", _islandTemplate);
    fields.Read("_buttonTemplate", _buttonTemplate);
}

} // namespace Screens::SpecialEvent
