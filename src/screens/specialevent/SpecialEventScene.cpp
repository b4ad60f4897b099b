/*
 * Runs the event's own scene: the welcome that pays the entry badge, the missions screen, the
 * strip of mission icons and the exit tab. Code that needs the events or missions controller looks
 * it up by module key at that moment and does not store it. The missions screen builds its pages
 * from templates, and a tapped reward starts a chain from ShowReward to AfterMissionReward and,
 * for a finished set, on to AfterSetReward, until EndSequence frees the close button. The strip
 * listens to the same missions controller and rebuilds its icons a frame after a change. Both
 * release the objects they built before building new ones.
 */
#include "screens/specialevent/SpecialEventScene.h"

#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgeReward.h"
#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsProvider.h"
#include "engagement/missions/MissionsSettings.h"
#include "engagement/missions/ProgressiveMissionsProvider.h"
#include "engagement/timedevents/TimerEvent.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/Scene.h"
#include "framework/scenes/ScenesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFields.h"
#include "screens/specialevent/SpecialEventCommon.h"
#include "screens/specialevent/SpecialEventMissionsPreview.h"
#include "screens/specialevent/SpecialEventMissionsWidget.h"
#include "screens/store/RewardScreen.h"
#include "services/audio/GameAudioController.h"

#include <algorithm>
#include <string>

namespace Screens::SpecialEvent {

namespace {
constexpr std::string_view kLogClass = "SpecialEventScene";

// Returns the first root built under the parent, or null when the key is empty, the layout does
// not load, the parent is in no scene or the layout has no roots. Callers have to expect null.
// They also keep just the one object returned, so a template with several roots would leave the
// others untracked by Clear and Refresh.
Platform::GameObject* BuildTemplate(std::string_view templateKey, Platform::Transform& parent)
{
    auto& engine = Platform::Engine::Current();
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

// Null covers three cases: no controller event at the moment, an event without an entry reward,
// and an entry reward that is not a badge.
Engagement::Badges::Badge* EntryBadge(const Engagement::TimedEvents::TimerEventsController& controller)
{
    const Engagement::TimedEvents::TimerEvent* event = controller.CurrentEvent();
    const auto* reward =
        event != nullptr ? dynamic_cast<const Engagement::Badges::BadgeReward*>(event->EntryReward()) : nullptr;
    return reward != nullptr ? reward->GetBadge() : nullptr;
}

Engagement::Missions::MissionsController* MissionsOf(std::string_view key)
{
    auto* module = dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get(key));
    // A module that has not been initialized counts as missing, so callers get either a controller
    // of a started module or null.
    return module != nullptr && module->IsInitialized() ? module->Controller() : nullptr;
}

// Missions below this index that are not running count as rewarded, both on the missions screen
// and in the strip. A set of another kind gives 0, so none of its missions is taken as rewarded
// through this index.
int NextMissionIndex(const Engagement::Missions::MissionsProvider& set)
{
    const auto* progressive = dynamic_cast<const Engagement::Missions::ProgressiveMissionsProvider*>(&set);
    return progressive != nullptr ? progressive->CurrentMissionIndex() : 0;
}

const Engagement::Missions::Mission*
CurrentMissionAt(const Engagement::Missions::MissionsController& controller, int index)
{
    // Compares the mission's own index in its set and not its place in the list, because the
    // running list holds only the missions handed out. The pointer belongs to the controller and
    // should not be kept past a change of its missions.
    for (const auto& mission : controller.CurrentMissions())
    {
        if (mission->Index() == index)
        {
            return mission.get();
        }
    }
    return nullptr;
}

void SetActive(Platform::Transform* transform, bool active)
{
    if (transform != nullptr)
    {
        transform->GetGameObject().SetActive(active);
    }
}
} // namespace

// ---- Welcome -----------------------------------------------------------------------------------

void SpecialEventWelcomePrompt::Start()
{
    Framework::ModulesManager* manager = _modulesManager.Get();
    // Without a modules asset there is no load to wait for, and Init then depends on what the
    // events module already offers.
    if (manager == nullptr || manager->IsLoaded())
    {
        Init();
        return;
    }
    _loadComplete = manager->OnLoadComplete().Subscribe([this]() {
        _loadComplete.Reset();
        Init();
    });
}

void SpecialEventWelcomePrompt::Init()
{
    const Engagement::TimedEvents::TimerEventsController* controller = EventsController(_eventsModule);
    const Engagement::Badges::Badge* badge = controller != nullptr ? EntryBadge(*controller) : nullptr;
    // A controller that is missing, one without an event and an event whose entry reward is no
    // badge all end here, and the welcome stays closed.
    if (badge == nullptr)
    {
        Framework::Log::Error(kLogClass, "The current special event has no entry badge to welcome the player with");
        return;
    }
    // An owned badge means the player has been welcomed already, so coming back to the scene does
    // not open the popup again.
    if (badge->Owned())
    {
        return;
    }
    if (auto* view = GetGameObject().GetComponent<Game::ScreenView>())
    {
        view->Show();
    }
}

void SpecialEventWelcomePrompt::OnDestroy()
{
    _loadComplete.Reset();
}

void SpecialEventWelcomePrompt::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Framework::ModulesManager* manager = nullptr;
    if (fields.Has("_modulesManager") && fields.ReadAsset("_modulesManager", manager))
    {
        _modulesManager = manager;
    }
    fields.Read("_eventsModule", _eventsModule);
}

void SpecialEventWelcome::OnOpen()
{
    const Engagement::TimedEvents::TimerEventsController* controller = EventsController(_eventsModule);
    const std::string key = controller != nullptr ? CurrentEventKey(*controller) : std::string();
    if (key.empty())
    {
        return;
    }
    if (Platform::UI::Image* character = _character.Get())
    {
        character->SetSprite(key + "BubbleCharacter");
    }
    if (Platform::UI::LocalizedText* title = _title.Get())
    {
        title->SetTerm(key + "/Welcome_Title");
    }
    // The controller can be used here without a check: a null one gives an empty key, which has
    // already returned above.
    const Engagement::Badges::Badge* badge = EntryBadge(*controller);
    if (Platform::UI::Image* icon = _badgeIcon.Get(); icon != nullptr && badge != nullptr)
    {
        icon->SetSprite(badge->Key() + "Icon_Large");
    }
}

void SpecialEventWelcome::TakeReward()
{
    Engagement::TimedEvents::TimerEventsController* controller = EventsController(_eventsModule);
    Engagement::TimedEvents::TimerEvent* event = controller != nullptr ? controller->CurrentEvent() : nullptr;
    if (!IsVisible() || _taken || event == nullptr)
    {
        return;
    }
    // Set before anything is paid, so a second press while the popup is closing does not reach the
    // reward again.
    _taken = true;
    // The badge is paid once: once owned, a second welcome takes nothing.
    const Engagement::Badges::Badge* badge = EntryBadge(*controller);
    if (badge != nullptr && !badge->Owned())
    {
        // The reward is taken whether or not a reward view exists; without one it is paid but not
        // shown.
        std::shared_ptr<Framework::IRewardController> reward = event->TakeReward();
        if (Store::RewardView* rewardView = Store::RewardView::Find(); rewardView != nullptr && reward)
        {
            rewardView->Show(reward);
        }
    }
    Hide();
}

void SpecialEventWelcome::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    fields.Read("_eventsModule", _eventsModule);
    _character.Read(fields, "_character");
    _title.Read(fields, "_title");
    _badgeIcon.Read(fields, "_badgeIcon");
}

// ---- Missions screen ---------------------------------------------------------------------------

SpecialEventMissions::SpecialEventMissions() = default;

SpecialEventMissions::~SpecialEventMissions() = default;

Engagement::Missions::MissionsController* SpecialEventMissions::Missions() const
{
    return MissionsOf(_missionsModule);
}

void SpecialEventMissions::OnOpen()
{
    if (const Engagement::TimedEvents::TimerEventsController* events = EventsController(_eventsModule))
    {
        if (Platform::UI::LocalizedText* title = _title.Get(); title != nullptr && events->CurrentEvent() != nullptr)
        {
            title->SetTerm(events->CurrentEvent()->Key() + "/Missions_Title");
        }
    }
    // Rebuilt at each opening, so the panels show the progress made in play since the last one.
    Build();
    const Engagement::Missions::MissionsController* missions = Missions();
    // The limit holds a set index past the last page: index 5 with 5 pages opens page 4. With no
    // pages the limit is -1, which ScrollTo raises to 0.
    ScrollTo(missions != nullptr ? std::min(missions->CurrentMissionsSetIndex(), PageCount() - 1) : 0);
}

// The rows are not released one by one, since they hang below their pages and go with them. For
// the same reason _panels, which holds plain pointers to those rows, has to be emptied together
// with the pages.
void SpecialEventMissions::Clear()
{
    for (auto& object : _pageObjects)
    {
        if (Platform::GameObject* live = object.Get())
        {
            Framework::AssetsHelper::ReleaseInstance(*live);
        }
    }
    for (auto& object : _barObjects)
    {
        if (Platform::GameObject* live = object.Get())
        {
            Framework::AssetsHelper::ReleaseInstance(*live);
        }
    }
    _pageObjects.clear();
    _panels.clear();
    _barObjects.clear();
}

void SpecialEventMissions::Build()
{
    // A rebuild keeps the page shown; the first build opens on the current set.
    const bool first = _pageObjects.empty();
    // Must come after the check for a first build, because it empties the list that check looks
    // at. It also comes before the test below, so a screen whose missions are not running ends up
    // empty and does not show old pages.
    Clear();
    Engagement::Missions::MissionsController* controller = Missions();
    auto* module = dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get(_missionsModule));
    Platform::Transform* pages = _pages.Get();
    if (controller == nullptr || module == nullptr || module->Settings() == nullptr || pages == nullptr)
    {
        Framework::Log::Error(kLogClass, "The event's missions are not running: the missions screen stays empty");
        return;
    }
    const int current = controller->CurrentMissionsSetIndex();
    const std::vector<Engagement::Missions::MissionsProvider*> sets = module->Settings()->MissionsSets();
    for (size_t p = 0; p < sets.size(); p++)
    {
        Platform::GameObject* page = BuildTemplate(_pageTemplate, *pages);
        auto* set = page != nullptr ? page->GetComponent<SpecialEventPreviewSet>() : nullptr;
        // Stored even when the page could not be built, as is the list of panels below, so that
        // position p in both lists stays set p.
        _pageObjects.emplace_back(page);
        // The reference holds for this pass of the loop; adding the next page's list may move the
        // lists in memory.
        auto& panels = _panels.emplace_back();
        if (set == nullptr || set->Missions() == nullptr)
        {
            continue;
        }
        const auto index = static_cast<int>(p);
        // Sets before the current one are done, so with set 2 current the badges of sets 0 and 1
        // show as won.
        set->SetBadgeWon(index < current);
        const auto* badge = dynamic_cast<const Engagement::Badges::BadgeReward*>(sets[p]->Reward());
        if (badge != nullptr && badge->GetBadge() != nullptr && set->BadgeIcon() != nullptr)
        {
            set->BadgeIcon()->SetSprite(badge->GetBadge()->Key() + "Icon");
        }
        const std::vector<Engagement::Missions::MissionModel*>& models = sets[p]->Missions();
        for (size_t i = 0; i < models.size(); i++)
        {
            Platform::GameObject* row = BuildTemplate(_missionTemplate, *set->Missions());
            auto* panel = row != nullptr ? row->GetComponent<SpecialEventMissionPanel>() : nullptr;
            // A row that failed is kept as null, so that position i stays mission i of the set.
            // OrderCurrentPage uses the mission's index to find its panel here.
            panels.push_back(panel);
            if (panel == nullptr)
            {
                continue;
            }
            panel->SetMissionInfo(*models[i]);
            // Running missions are looked for in the current set alone: indices start again in
            // each set, so mission 1 of another set would otherwise match the running mission 1.
            const Engagement::Missions::Mission* mission =
                index == current ? CurrentMissionAt(*controller, static_cast<int>(i)) : nullptr;
            if (mission != nullptr)
            {
                if (const Framework::IConditionController* goal = mission->CompleteConditionController())
                {
                    panel->SetProgress(goal->Progress(), goal->CompleteValue());
                }
                panel->Bind(
                    const_cast<Engagement::Missions::Mission*>(mission), [this](Engagement::Missions::Mission& taken) {
                        if (Engagement::Missions::MissionsController* missions = Missions())
                        {
                            // From here until EndSequence the close button is locked, so it cannot
                            // end the screen between a mission's reward and the badge of its set.
                            _inSequence = true;
                            SetClose(false);
                            std::shared_ptr<Framework::IRewardController> reward = missions->TakeMissionReward(taken);
                            ShowReward(std::move(reward), [this]() { AfterMissionReward(); });
                        }
                    });
                panel->SetLook(
                    mission->Completed() ? SpecialEventMissionPanel::ELook::TakeReward
                                         : SpecialEventMissionPanel::ELook::Active);
                continue;
            }
            // Running missions were handled above. With set 2 current and a next index of 3, the
            // missions of sets 0 and 1 are completed, in set 2 those at 0 to 2 that no longer run
            // are completed too, and the rest are locked.
            const bool completed =
                index < current || (index == current && static_cast<int>(i) < NextMissionIndex(*sets[p]));
            panel->SetLook(
                completed ? SpecialEventMissionPanel::ELook::Completed : SpecialEventMissionPanel::ELook::Locked);
        }
    }
    if (SpecialEventMissionsWidget* carousel = _carousel.Get())
    {
        std::vector<Platform::GameObject*> built;
        for (const auto& page : _pageObjects)
        {
            built.push_back(page.Get());
        }
        // The clamp is needed in both cases: the current index may lie past the last page, and the
        // remembered page may no longer exist.
        _page = std::clamp(first ? current : _page, 0, std::max(PageCount() - 1, 0));
        carousel->Setup(built, _page);
    }
    OrderCurrentPage();
    BuildBars();
}

void SpecialEventMissions::OrderCurrentPage()
{
    // The running missions lead, in the order they were handed out; behind them the set's other
    // missions in its order, so a rewarded one goes behind the running ones and those finished
    // before it, and the ones still to come close the list.
    const Engagement::Missions::MissionsController* controller = Missions();
    // Without a controller the index becomes -1 and the range check below leaves, so the
    // controller can be used after it without a further test.
    const int current = controller != nullptr ? controller->CurrentMissionsSetIndex() : -1;
    if (current < 0 || current >= static_cast<int>(_panels.size()))
    {
        return;
    }
    const std::vector<SpecialEventMissionPanel*>& panels = _panels[static_cast<size_t>(current)];
    std::vector<bool> placed(panels.size(), false);
    for (const auto& mission : controller->CurrentMissions())
    {
        const int index = mission->Index();
        if (index >= 0 && index < static_cast<int>(panels.size()) && panels[static_cast<size_t>(index)] != nullptr)
        {
            // Each call moves a panel to the end, so the order of the calls becomes the order on
            // screen. In a set of five with missions 3 and 1 running, handed out in that order,
            // the list reads 3, 1, 0, 2, 4.
            panels[static_cast<size_t>(index)]->GetGameObject().GetTransform().SetAsLastSibling();
            placed[static_cast<size_t>(index)] = true;
        }
    }
    for (size_t i = 0; i < panels.size(); i++)
    {
        if (!placed[i] && panels[i] != nullptr)
        {
            panels[i]->GetGameObject().GetTransform().SetAsLastSibling();
        }
    }
}

void SpecialEventMissions::BuildBars()
{
    Engagement::Missions::MissionsController* controller = Missions();
    auto* module = dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get(_missionsModule));
    // Where the progress widget is present it takes the place of the plain bars, and no bar
    // objects are built.
    if (SpecialEventMissionsProgressWidget* progress = _progress.Get(); progress != nullptr && module != nullptr)
    {
        progress->Refresh(*module);
        return;
    }
    Platform::Transform* bars = _bars.Get();
    if (controller == nullptr || module == nullptr || module->Settings() == nullptr || bars == nullptr)
    {
        return;
    }
    const int current = controller->CurrentMissionsSetIndex();
    const std::vector<Engagement::Missions::MissionsProvider*> sets = module->Settings()->MissionsSets();
    for (size_t p = 0; p < sets.size(); p++)
    {
        Platform::GameObject* bar = BuildTemplate(_barTemplate, *bars);
        _barObjects.emplace_back(bar);
        auto* slider = bar != nullptr ? bar->GetComponentInChildren<Platform::UI::Slider>() : nullptr;
        if (slider == nullptr)
        {
            continue;
        }
        const auto index = static_cast<int>(p);
        // At least 1, so that a set without missions does not divide by zero.
        const int count = std::max(sets[p]->MissionsCount(), 1);
        // With set 1 of three current and 2 of its 4 missions closed, the bars stand at 1.0, 0.5
        // and 0.0.
        const float value = index < current ? 1.0f
            : index == current              ? static_cast<float>(sets[p]->MissionsClosed()) / static_cast<float>(count)
                                            : 0.0f;
        slider->SetValue(value);
    }
}

// Returns a copy, empty for a page out of range. Entries can be null, and the pointers hold only
// until the next Build or Clear.
std::vector<SpecialEventMissionPanel*> SpecialEventMissions::Panels(int page) const
{
    return page >= 0 && page < static_cast<int>(_panels.size()) ? _panels[static_cast<size_t>(page)]
                                                                : std::vector<SpecialEventMissionPanel*>{};
}

int SpecialEventMissions::CurrentPage() const
{
    const SpecialEventMissionsWidget* carousel = _carousel.Get();
    // With a carousel its own index decides, since it can differ from _page, which is set when the
    // screen is built or told to scroll.
    return carousel != nullptr ? carousel->CurrentIndex() : _page;
}

void SpecialEventMissions::ScrollTo(int index)
{
    const int count = PageCount();
    _page = std::clamp(index, 0, std::max(count - 1, 0));
    // A carousel takes over the whole page change, so the step buttons and the page text below
    // serve the screen without one.
    if (SpecialEventMissionsWidget* carousel = _carousel.Get())
    {
        carousel->ScrollTo(_page);
        return;
    }
    for (int i = 0; i < count; i++)
    {
        if (Platform::GameObject* page = _pageObjects[static_cast<size_t>(i)].Get())
        {
            page->SetActive(i == _page);
        }
    }
    if (Platform::UI::Button* previous = _previous.Get())
    {
        // On the first of three pages the previous button is off, the next button is on and the
        // text reads "1/3". Without pages both are off and the text reads "1/1".
        previous->SetInteractable(_page > 0);
    }
    if (Platform::UI::Button* next = _next.Get())
    {
        next->SetInteractable(_page < count - 1);
    }
    if (Platform::UI::Label* text = _pageText.Get())
    {
        text->SetText(std::to_string(_page + 1) + "/" + std::to_string(std::max(count, 1)));
    }
}

void SpecialEventMissions::MovePrevious()
{
    // Going before the first page or past the last is held by the clamp in ScrollTo, so no check
    // is needed here or in MoveNext.
    ScrollTo(CurrentPage() - 1);
}

void SpecialEventMissions::MoveNext()
{
    ScrollTo(CurrentPage() + 1);
}

void SpecialEventMissions::ShowReward(std::shared_ptr<Framework::IRewardController> reward, std::function<void()> then)
{
    Store::RewardView* view = Store::RewardView::Find();
    // With nothing to show or no view to show it in, the next step runs at once; otherwise the
    // chain would stop here with the close button locked.
    if (!reward || view == nullptr)
    {
        then();
        return;
    }
    // Subscribed before the view is shown, so that its hide is not missed. A new reward replaces
    // the subscription of the one before.
    _rewardHidden = view->OnHide().Subscribe([this, then]() {
        // Copied before the subscription is dropped, since the captured function may go with it.
        // The captured one is also const here and could not be moved on.
        std::function<void()> next = then;
        _rewardHidden.Reset();
        // The popup is released after its hide: the next reward waits for the next frame.
        Platform::Engine::Current().GetScheduler().NextFrame(std::move(next), this);
    });
    view->Show(std::move(reward));
}

void SpecialEventMissions::AfterMissionReward()
{
    Engagement::Missions::MissionsController* controller = Missions();
    Engagement::Missions::MissionsProvider* set = controller != nullptr ? controller->CurrentMissionsSet() : nullptr;
    // While the set has missions left, or when there is no set, the screen is rebuilt on the page
    // it shows and the chain ends here.
    if (set == nullptr || !set->AllMissionsClosed())
    {
        Build();
        ScrollTo(_page);
        EndSequence();
        return;
    }
    // The set is done: its last panel joins the finished ones, its badge flashes, is paid and
    // shown, then the next set. The set keeps its reward's controller.
    OrderCurrentPage();
    // Read before the reward is taken, so that it names the finished set even if taking the reward
    // moves the controller to the next one.
    const int finished = controller->CurrentMissionsSetIndex();
    Framework::IRewardController* badge = controller->TakeCurrentMissionsSetReward();
    // The empty deleter keeps this pointer from deleting a controller that the set owns; it exists
    // because ShowReward expects a shared pointer.
    std::shared_ptr<Framework::IRewardController> shown(badge, [](Framework::IRewardController*) {});
    // Without a badge a null pointer is captured, and ShowReward then goes straight on to
    // AfterSetReward.
    auto showBadge = [this, shown = badge != nullptr ? shown : nullptr]() {
        ShowReward(shown, [this]() { AfterSetReward(); });
    };
    if (SpecialEventMissionsWidget* carousel = _carousel.Get())
    {
        // The completion animation comes first and is handed the badge step to run afterwards;
        // without a carousel that step runs directly.
        carousel->AnimateMissionsSetComplete(finished, showBadge);
        return;
    }
    showBadge();
}

void SpecialEventMissions::AfterSetReward()
{
    Build();
    const Engagement::Missions::MissionsController* controller = Missions();
    // Unlike the step after a single mission, this leaves the page shown and goes to the
    // controller's current set, which Build alone would not do because it keeps the old page.
    ScrollTo(controller != nullptr ? std::min(controller->CurrentMissionsSetIndex(), PageCount() - 1) : _page);
    EndSequence();
}

void SpecialEventMissions::EndSequence()
{
    _inSequence = false;
    SetClose(true);
}

void SpecialEventMissions::SetClose(bool enabled)
{
    if (Platform::UI::Button* close = _close.Get())
    {
        close->SetInteractable(enabled);
    }
}

void SpecialEventMissions::OnDestroy()
{
    // The hide callback holds this screen's pointer and must not outlive it when the screen goes
    // while a reward is still shown.
    _rewardHidden.Reset();
    Popup::OnDestroy();
}

void SpecialEventMissions::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    fields.Read("_missionsModule", _missionsModule);
    fields.Read("_eventsModule", _eventsModule);
    _title.Read(fields, "_title");
    _pages.Read(fields, "_pages");
    fields.Read("_pageTemplate", _pageTemplate);
    fields.Read("_missionTemplate", _missionTemplate);
    _previous.Read(fields, "_previous");
    _next.Read(fields, "_next");
    _close.Read(fields, "_close");
    _pageText.Read(fields, "_pageText");
    _bars.Read(fields, "_bars");
    fields.Read("_barTemplate", _barTemplate);
    // The carousel and the progress widget are optional. Without the first, ScrollTo switches
    // pages by turning them on and off; without the second, BuildBars makes one bar per set from
    // _barTemplate.
    _carousel.Read(fields, "_carousel");
    _progress.Read(fields, "_progress");
}

// ---- The HUD strip -----------------------------------------------------------------------------

void SpecialEventMissionsFoldout::Start()
{
    // Hidden until Refresh finds a set to show, so the strip does not appear empty while the
    // module is still starting.
    if (Platform::Transform* panel = _panel.Get())
    {
        panel->GetGameObject().SetActive(false);
    }
    // The strip starts as the template says, without the motion.
    _isOpen ? OpenFoldout() : CloseFoldout();
    // Opening or closing has just begun a resize, which is stopped here so that the height can be
    // set in one step below. A height of 0 or less leaves the template's size alone, as it does in
    // ResizeFoldout.
    _foldoutTween.Kill();
    if (auto* rect = dynamic_cast<Platform::RectTransform*>(_missionsFoldout.Get()))
    {
        const float height = _isOpen ? _openHeight : _closedHeight;
        if (height > 0.0f)
        {
            rect->SetSizeDelta({rect->SizeDelta().x, height});
        }
    }
    auto* module = dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get(_missionsModule));
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "No missions module \"{0}\" for the strip", _missionsModule);
        return;
    }
    if (module->IsInitialized())
    {
        Init();
        return;
    }
    _initialize = module->OnInitialize().Subscribe([this]() {
        _initialize.Reset();
        Init();
    });
}

void SpecialEventMissionsFoldout::Init()
{
    Engagement::Missions::MissionsController* controller = MissionsOf(_missionsModule);
    if (controller == nullptr)
    {
        return;
    }
    // Every change of the missions rebuilds the strip on the next frame, once the controller has
    // settled (a taken reward draws the next mission after its event).
    auto later = [this]() {
        auto& scheduler = Platform::Engine::Current().GetScheduler();
        // Changes that come together lead to one rebuild: a taken reward and the next mission's
        // beginning in the same frame find the refresh already pending.
        if (!scheduler.IsPending(_refresh))
        {
            _refresh = scheduler.NextFrame([this]() { Refresh(); }, this);
        }
    };
    _subscriptions.push_back(
        controller->OnMissionProviderChange().Subscribe([later](Engagement::Missions::MissionsProvider*) { later(); }));
    _subscriptions.push_back(
        controller->OnMissionEnd().Subscribe([later](Engagement::Missions::Mission&) { later(); }));
    _subscriptions.push_back(
        controller->OnMissionBegin().Subscribe([later](Engagement::Missions::Mission&) { later(); }));
    _subscriptions.push_back(controller->OnTakeMissionReward().Subscribe(
        [later](Engagement::Missions::Mission&, Framework::IRewardController*) { later(); }));
    // The first fill is done directly, because missions that began before these subscriptions
    // raise no event here.
    Refresh();
}

void SpecialEventMissionsFoldout::Refresh()
{
    _refresh = {};
    Engagement::Missions::MissionsController* controller = MissionsOf(_missionsModule);
    Engagement::Missions::MissionsProvider* set = controller != nullptr ? controller->CurrentMissionsSet() : nullptr;
    for (auto& icon : _iconObjects)
    {
        if (Platform::GameObject* live = icon.Get())
        {
            Framework::AssetsHelper::ReleaseInstance(*live);
        }
    }
    _iconObjects.clear();
    // The old count is kept for the comparison at the end, which opens the strip when more rewards
    // wait than before.
    const int before = _waiting;
    _waiting = 0;
    // Without a set both the panel and the notification are hidden, and the count stays at 0, so
    // rewards found later count as new.
    if (set == nullptr || _icons.Get() == nullptr)
    {
        SetActive(_panel.Get(), false);
        SetActive(_notify.Get(), false);
        return;
    }
    const std::vector<Engagement::Missions::MissionModel*>& models = set->Missions();
    const int next = NextMissionIndex(*set);
    for (size_t i = 0; i < models.size(); i++)
    {
        const Engagement::Missions::Mission* mission = CurrentMissionAt(*controller, static_cast<int>(i));
        // A mission that is neither running nor below the next index is still to come and gets an
        // icon in the inactive colour.
        if (mission == nullptr && static_cast<int>(i) < next)
        {
            continue; // rewarded: its icon has gone
        }
        Platform::GameObject* icon = BuildTemplate(_iconTemplate, *_icons.Get());
        if (icon == nullptr)
        {
            continue;
        }
        _iconObjects.emplace_back(icon);
        Platform::Render::Color colour = _missionInactiveColor;
        if (mission != nullptr)
        {
            colour = mission->Completed() ? _missionTakeRewardColor : _missionActiveColor;
            _waiting += mission->Completed() ? 1 : 0;
        }
        if (auto* background = icon->GetComponent<Platform::UI::Image>())
        {
            background->SetColor(colour);
        }
        if (auto* image = icon->GetComponentInChildren<Platform::UI::Image>(); image != nullptr)
        {
            // The direct children are searched so that the reward's sprite goes to the first inner
            // image and not to the background on the icon's root, which was coloured above.
            for (Platform::Transform* child : icon->GetTransform().Children())
            {
                if (auto* inner = child->GetGameObject().GetComponent<Platform::UI::Image>())
                {
                    const std::string sprite = RewardIconSprite(models[i]->Reward());
                    if (!sprite.empty())
                    {
                        inner->SetSprite(sprite);
                    }
                    break;
                }
            }
        }
    }
    if (Platform::UI::Image* progress = _progress.Get())
    {
        // The divisor is held at 1 or more for a set without missions. With 3 of 4 missions
        // completed the fill is 0.75.
        progress->SetFillAmount(
            static_cast<float>(controller->CurrentSetMissionsCompleted())
            / static_cast<float>(std::max(set->MissionsCount(), 1)));
    }
    if (Platform::UI::Image* background = _progressBackground.Get())
    {
        // One waiting reward is enough to give the background the take-reward colour; the
        // completed colour is used when none waits.
        background->SetColor(_waiting > 0 ? _missionTakeRewardColor : _missionCompletedColor);
    }
    SetActive(_notify.Get(), _waiting > 0);
    if (Platform::UI::Label* text = _notifyText.Get())
    {
        text->SetText(std::to_string(_waiting));
    }
    SetActive(_panel.Get(), true);
    // A count that goes from 1 to 2 opens a closed strip. One that falls after a reward is taken,
    // or stays the same, leaves the strip as the player set it.
    if (_waiting > before && !_isOpen)
    {
        OpenFoldout();
    }
}

void SpecialEventMissionsFoldout::SwitchFoldout()
{
    _isOpen ? CloseFoldout() : OpenFoldout();
}

void SpecialEventMissionsFoldout::OpenFoldout()
{
    _isOpen = true;
    SetActive(_foldout.Get(), true);
    if (Platform::UI::Label* text = _foldoutText.Get())
    {
        text->SetText("-");
    }
    ResizeFoldout(_openHeight);
}

void SpecialEventMissionsFoldout::CloseFoldout()
{
    _isOpen = false;
    SetActive(_foldout.Get(), false);
    if (Platform::UI::Label* text = _foldoutText.Get())
    {
        text->SetText("+");
    }
    ResizeFoldout(_closedHeight);
}

// Stops the resize under way before starting another, so that two do not pull at the same
// rectangle. The new one starts from the present size and keeps the width, so a quick second press
// turns back from wherever the height stands.
void SpecialEventMissionsFoldout::ResizeFoldout(float height)
{
    _foldoutTween.Kill();
    auto* rect = dynamic_cast<Platform::RectTransform*>(_missionsFoldout.Get());
    if (rect == nullptr || height <= 0.0f)
    {
        return;
    }
    _foldoutTween = Platform::Tween::DoSizeDelta(*rect, {rect->SizeDelta().x, height}, kFoldoutDuration);
}

void SpecialEventMissionsFoldout::ShowMissions()
{
    if (Game::ScreenView* view = Game::ScreenView::Find(_missionsScreen))
    {
        view->Show();
    }
}

void SpecialEventMissionsFoldout::OnDestroy()
{
    // The subscriptions, the tween and the pending refresh all work on this object, so they are
    // stopped before it goes. The scheduler is asked only while an engine is current.
    _initialize.Reset();
    _subscriptions.clear();
    _foldoutTween.Kill();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_refresh);
    }
}

void SpecialEventMissionsFoldout::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_missionsModule", _missionsModule);
    _panel.Read(fields, "_panel");
    _icons.Read(fields, "_icons");
    fields.Read("_iconTemplate", _iconTemplate);
    _progress.Read(fields, "_progress");
    _progressBackground.Read(fields, "_progressBackground");
    _notify.Read(fields, "_notify");
    _notifyText.Read(fields, "_notifyText");
    _foldout.Read(fields, "_foldout");
    _foldoutText.Read(fields, "_foldoutText");
    _missionsFoldout.Read(fields, "_missionsFoldout");
    fields.Read("_openHeight", _openHeight);
    fields.Read("_closedHeight", _closedHeight);
    fields.Read("_isOpen", _isOpen);
    fields.Read("_missionsScreen", _missionsScreen);
    Platform::UI::ReadColor(fields, "_missionCompletedColor", _missionCompletedColor);
    Platform::UI::ReadColor(fields, "_missionTakeRewardColor", _missionTakeRewardColor);
    Platform::UI::ReadColor(fields, "_missionActiveColor", _missionActiveColor);
    Platform::UI::ReadColor(fields, "_missionInactiveColor", _missionInactiveColor);
}

// ---- The exit tab ------------------------------------------------------------------------------

void SpecialEventExit::OnOpen()
{
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayGenericButtonSound();
    }
}

void SpecialEventExit::ExitSpecialEvent()
{
    Framework::Scene* scene = _gameScene.Get();
    // Without a game scene read from the fields the press does nothing, since there is nowhere to
    // go.
    if (!IsVisible() || scene == nullptr)
    {
        return;
    }
    Framework::ScenesManager::ChangeScene(*scene);
}

void SpecialEventExit::Deserialize(const Platform::FieldReader& fields)
{
    Screen::Deserialize(fields);
    Framework::Scene* scene = nullptr;
    if (fields.ReadAsset("_gameScene", scene))
    {
        _gameScene = scene;
    }
}

void SpecialEventExitView::Start()
{
    Attach();
}

// The tab's view may not exist yet when this component starts, so the search is repeated on later
// frames before it is given up with an error.
void SpecialEventExitView::Attach()
{
    Game::ScreenView* view = Game::ScreenView::Find(_exitScreen);
    if (view == nullptr)
    {
        // The count is compared before it is raised: counting from 0 with a limit of 3, there are
        // the first search and three repeats.
        if (_tries++ < kFindTries)
        {
            _retry = Platform::Engine::Current().GetScheduler().NextFrame([this]() { Attach(); }, this);
        }
        else
        {
            Framework::Log::Error(kLogClass, "No view of the exit tab \"{0}\" to follow", _exitScreen);
        }
        return;
    }
    _onShow = view->OnShow().Subscribe([this]() { SetHiddenShown(false); });
    _onHide = view->OnHide().Subscribe([this]() { SetHiddenShown(true); });
    // A tab that was already open raised its show event before anyone listened here, so the
    // objects are hidden now to catch up.
    if (view->IsVisible())
    {
        SetHiddenShown(false);
    }
}

// The flag speaks of the listed objects and not of the tab, so it is the opposite of the tab's own
// state: the objects go when the tab shows and return when it hides.
void SpecialEventExitView::SetHiddenShown(bool shown)
{
    for (const Platform::ObjectRef& object : _hideOnShow)
    {
        if (Platform::GameObject* live = object.Get())
        {
            live->SetActive(shown);
        }
    }
}

void SpecialEventExitView::OnDestroy()
{
    _onShow.Reset();
    _onHide.Reset();
    // A repeat of the search may still be waiting for the next frame and would call Attach on a
    // destroyed object.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_retry);
    }
}

void SpecialEventExitView::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_exitScreen", _exitScreen);
    Platform::ReadRefs(fields, "_hideOnShow", _hideOnShow);
}

} // namespace Screens::SpecialEvent
