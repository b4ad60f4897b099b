/*
 * Helpers shared by the special-event screens: they find modules by key, build templates under a
 * parent, store the time of the last notice, and hold back popups that open by themselves. The
 * last is the work of StartupWait, which loops between a delay and a check: Start leads to
 * Restart, whose delay leads to Check, and Check either subscribes to whatever is in the way,
 * which leads back to Restart, or runs the stored callback. A stored callback is what marks a wait
 * as under way.
 */
#include "screens/specialevent/SpecialEventCommon.h"

#include "engagement/missions/MissionsModule.h"
#include "engagement/timedevents/TimerEvent.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "framework/log/Log.h"
#include "framework/modules/Module.h"
#include "framework/modules/ModulesManager.h"
#include "framework/timers/TimeHelper.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/SpecialFishesSettings.h"
#include "game/scene/screens/IOfflineRewardView.h"
#include "game/scene/screens/ScreenBehaviour.h"
#include "game/scene/screens/ViewManager.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Image.h"
#include "screens/tutorial/TutorialView.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Screens::SpecialEvent {

namespace {
constexpr std::string_view kLogClass = "SpecialEvent";
constexpr std::string_view kFirstTutorialKey = "PurchaseGeneratorTutorial";

// A cast of null gives null, so an unknown key and a module of another type end in the same logged
// error.
template <typename T>
T* FindModule(std::string_view key, std::string_view kind)
{
    Framework::Module* module = Framework::ModulesManager::Get(key);
    auto* typed = dynamic_cast<T*>(module);
    if (typed == nullptr)
    {
        Framework::Log::Error(kLogClass, "No {0} module \"{1}\"", kind, key);
    }
    return typed;
}

// Direct children are tried before the object itself, so an image on the root, such as a frame, is
// taken just when no child has one. Deeper descendants are not searched.
Platform::UI::Image* FirstImage(Platform::GameObject& object)
{
    for (Platform::Transform* child : object.GetTransform().Children())
    {
        if (auto* image = child->GetGameObject().GetComponent<Platform::UI::Image>())
        {
            return image;
        }
    }
    return object.GetComponent<Platform::UI::Image>();
}
} // namespace

Engagement::TimedEvents::TimerEventsModule* FindEventsModule(std::string_view key)
{
    return FindModule<Engagement::TimedEvents::TimerEventsModule>(key, "timed-events");
}

Engagement::Missions::MissionsModule* FindMissionsModule(std::string_view key)
{
    return FindModule<Engagement::Missions::MissionsModule>(key, "missions");
}

Game::SpecialFishesModule* FindFishesModule(std::string_view key)
{
    return FindModule<Game::SpecialFishesModule>(key, "special-fishes");
}

// Unlike FindEventsModule this logs nothing, which suits callers that ask repeatedly, such as a
// countdown, while the module has yet to start.
Engagement::TimedEvents::TimerEventsController* EventsController(std::string_view key)
{
    auto* module = dynamic_cast<Engagement::TimedEvents::TimerEventsModule*>(Framework::ModulesManager::Get(key));
    return module != nullptr && module->IsInitialized() ? module->Controller() : nullptr;
}

std::string CurrentEventKey(const Engagement::TimedEvents::TimerEventsController& controller)
{
    const Engagement::TimedEvents::TimerEvent* event = controller.CurrentEvent();
    return event != nullptr ? event->Key() : std::string();
}

std::string NoticeTimeKey(std::string_view eventsModuleKey)
{
    return std::string(eventsModuleKey) + "SpecialEventNoticeTime";
}

void WriteNoticeTime(std::string_view eventsModuleKey)
{
    auto& preferences = Platform::Engine::Current().GetPreferences();
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), Framework::TimeHelper::GetTimestamp());
    // to_chars writes no terminating zero, so the end of the text is taken from the pointer it
    // returns.
    preferences.SetString(NoticeTimeKey(eventsModuleKey), std::string_view(text.data(), written.ptr));
    (void)preferences.Save();
}

Platform::GameObject* InstantiateTemplate(std::string_view templateKey, Platform::Transform& parent)
{
    auto& engine = Platform::Engine::Current();
    // An empty key skips the load and falls into the same logged failure as a template that was
    // not found.
    const auto* layout = templateKey.empty() ? nullptr : engine.GetResources().Load<Platform::SceneLayout>(templateKey);
    Platform::LoadedScene* scene = parent.GetGameObject().Scene();
    if (layout == nullptr || scene == nullptr)
    {
        Framework::Log::Error(kLogClass, "The template \"{0}\" cannot be built", templateKey);
        return nullptr;
    }
    const std::vector<Platform::GameObject*> roots = engine.GetScenes().Instantiate(*layout, *scene, &parent);
    return roots.empty() ? nullptr : roots.front();
}

void FillFishPreview(
    Platform::Transform& container, std::string_view iconTemplate, const Game::SpecialFishesModule& fishes, int amount)
{
    const auto& list = fishes.Settings().Fishes();
    // The amount is raised to 0 before the cast, since -1 as a size_t would be huge and pass as
    // "the whole list". With 5 fishes, an amount of 8 gives 5 icons and -1 gives none.
    const size_t count = std::min(list.size(), static_cast<size_t>(std::max(amount, 0)));
    for (size_t i = 0; i < count; i++)
    {
        Platform::GameObject* object = InstantiateTemplate(iconTemplate, container);
        if (object == nullptr)
        {
            // The icons share one template, so going on would most likely repeat the same failure
            // and its log entry for every remaining fish.
            return;
        }
        if (Platform::UI::Image* image = FirstImage(*object))
        {
            image->SetSprite(list[i]->Key() + "Icon");
        }
    }
}

namespace {

/// The tutorial that begins once the tower has glided down has not been played to its end.
bool FirstTutorialPending()
{
    const auto* tutorial =
        dynamic_cast<const Framework::TutorialModule*>(Framework::ModulesManager::Get(kFirstTutorialKey));
    // A missing tutorial module counts as nothing pending, so it cannot hold up the wait.
    return tutorial != nullptr && !tutorial->IsCompleted();
}

} // namespace

// ---- The start-up wait ------------------------------------------------------------------------

StartupWait::~StartupWait()
{
    // The scheduled delay and the blocker's handler both capture this object, so they have to go
    // with it.
    Cancel();
}

void StartupWait::Start(const Platform::Object* owner, std::function<void()> show)
{
    // The first caller wins: a second Start during a wait drops its own callback and does not
    // lengthen the delay.
    if (IsWaiting())
    {
        return;
    }
    _owner = owner;
    _show = std::move(show);
    Restart();
}

// Clearing the callback ends the waiting state, so Start can be used again afterwards. The engine
// is checked because this also runs from the destructor, possibly after the engine has gone.
void StartupWait::Cancel()
{
    _show = nullptr;
    _blocker.Reset();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_wait);
    }
}

// Drops the old blocker and the old delay before scheduling, so a single path leads to the next
// Check. The delay runs in full each time: a screen that hides at second 10 leads to a check at
// about 10.5.
void StartupWait::Restart()
{
    _blocker.Reset();
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_wait);
    _wait = scheduler.Delay(
        kDelay,
        [this]() {
            // The delay has fired, so its handle is cleared before Check can start another.
            _wait = {};
            Check();
        },
        _owner);
}

// Subscribes to the first obstacle found and returns. The remaining ones need no subscription yet,
// because the end of this one leads through Restart back to a complete check.
void StartupWait::Check()
{
    const auto& open = Game::ViewManager::CurrentScreens();
    if (!open.empty())
    {
        // The first screen opened is the last to close.
        _blocker = open.front()->OnHide().Subscribe([this]() { Restart(); });
        return;
    }
    // A popup that is still due to appear blocks as well, not just one already on screen.
    if (Game::IOfflineRewardView* offline = Game::IOfflineRewardView::Current();
        offline != nullptr && offline->WillBeShow())
    {
        _blocker = offline->OnPopupHidden().Subscribe([this]() { Restart(); });
        return;
    }
    if (Tutorial::TutorialView* tutorial = Tutorial::TutorialView::Current();
        tutorial != nullptr && tutorial->IsVisible())
    {
        _blocker = tutorial->OnHide().Subscribe([this]() { Restart(); });
        return;
    }
    if (auto* tower = Platform::Engine::Current().FindObjectOfType<Game::GeneratorsView>(); tower != nullptr
        && tower->DraggableCamera() != nullptr && tower->DraggableCamera()->IsAutoMoving() && FirstTutorialPending())
    {
        // The first tutorial takes over where the tower's glide ends: a popup opened during the
        // glide would sit over the floor it lifts, out of the player's reach.
        _blocker = tower->DraggableCamera()->OnAutoMoveEnd().Subscribe([this]() { Restart(); });
        return;
    }
    // The change event also covers a tutorial becoming active, so the handler asks for the state
    // again before it restarts the wait.
    if (Game::GameStateManager::IsTutorialActive())
    {
        // A tutorial between two of its steps (its overlay not up yet) is waited for as well.
        _blocker = Game::GameStateManager::OnTutorialActiveChange().Subscribe([this]() {
            if (!Game::GameStateManager::IsTutorialActive())
            {
                Restart();
            }
        });
        return;
    }
    // The callback is moved out and the member set to null before the call, as a moved-from
    // std::function is not guaranteed to be empty. The wait is thus already over when the callback
    // runs, which may call Start again, and no member is touched after it.
    std::function<void()> show = std::move(_show);
    _show = nullptr;
    show();
}

} // namespace Screens::SpecialEvent
