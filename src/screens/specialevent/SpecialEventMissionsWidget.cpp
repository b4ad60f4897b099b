/*
 * Drives the missions pager (dots, arrow buttons, carousel) and the strip of progress bars beside
 * it. In the pager, Setup builds the dots at once but leaves the carousel to InitCarousel a frame
 * later; a ScrollTo that arrives in between is queued and replayed there. Once the carousel is
 * ready, its scroll-begin event leads back to Select, which keeps the dots and arrows in step with
 * the page being moved to. The strip has no link to the pager: its Refresh compares each set's
 * position with the controller's current set and puts the matching bar in its locked, active or
 * completed state. Callbacks are also run on the paths where nothing moves, so callers can chain
 * on them.
 */
#include "screens/specialevent/SpecialEventMissionsWidget.h"

#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgeReward.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsProvider.h"
#include "engagement/missions/MissionsSettings.h"
#include "engagement/timedevents/TimerEvent.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFields.h"
#include "platform/ui/UiSystem.h"
#include "screens/specialevent/SpecialEventCommon.h"
#include "screens/specialevent/SpecialEventMissionsPreview.h"
#include "toolkit/scroll/Carousel.h"

#include <algorithm>
#include <utility>

namespace Screens::SpecialEvent {

namespace {
constexpr std::string_view kLogClass = "SpecialEventMissionsWidget";

} // namespace

// ---- The dots ----------------------------------------------------------------------------------

void NavigationIcon::Start()
{
    // The dot may have been selected before Start runs, since the widget's Setup does so right
    // after creating it. The size is set directly only when no tween is running; otherwise the
    // tween is left to reach the same size.
    Platform::Transform* icon =
        _iconTransform.Get() != nullptr ? _iconTransform.Get() : &GetGameObject().GetTransform();
    if (Platform::RectTransform* rect = icon->AsRect(); rect != nullptr && !_selectionTween.IsActive())
    {
        rect->SetSizeDelta(_selected ? _selectedSize : _unselectedSize);
    }
}

void NavigationIcon::Select()
{
    // A repeated call must not restart the tween: the widget's Select goes over all the dots on
    // each page change, and just those whose state differs should move.
    if (_selected)
    {
        return;
    }
    _selected = true;
    TweenSize(_selectedSize);
}

void NavigationIcon::Unselect()
{
    if (!_selected)
    {
        return;
    }
    _selected = false;
    TweenSize(_unselectedSize);
}

void NavigationIcon::TweenSize(Platform::Vector2 size)
{
    // The earlier tween is stopped first, or two tweens would write the same size when a dot is
    // selected and unselected within 0.1 s. The new one starts from the size reached so far.
    _selectionTween.Kill();
    Platform::Transform* icon =
        _iconTransform.Get() != nullptr ? _iconTransform.Get() : &GetGameObject().GetTransform();
    if (Platform::RectTransform* rect = icon->AsRect())
    {
        _selectionTween = Platform::Tween::DoSizeDelta(*rect, size, kSelectionDuration);
    }
}

void NavigationIcon::Bind(SpecialEventMissionsWidget* widget, int index)
{
    _widget = widget;
    _index = index;
}

void NavigationIcon::Tap()
{
    // A dot that was never bound, or whose widget is gone, ignores the tap.
    if (SpecialEventMissionsWidget* widget = _widget.Get())
    {
        widget->ScrollTo(_index);
    }
}

void NavigationIcon::OnDestroy()
{
    _selectionTween.Kill();
}

void NavigationIcon::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _iconTransform.Read(fields, "_iconTransform");
    Platform::UI::ReadVector(fields, "_selectedSize", _selectedSize);
    Platform::UI::ReadVector(fields, "_unselectedSize", _unselectedSize);
}

// ---- The carousel ------------------------------------------------------------------------------

Toolkit::Carousel* SpecialEventMissionsWidget::Carousel() const
{
    // The component is looked up on each call, so callers must be ready for null, both when the
    // object is missing and when it carries no carousel.
    Platform::GameObject* object = _carousel.Get();
    return object != nullptr ? object->GetComponent<Toolkit::Carousel>() : nullptr;
}

void SpecialEventMissionsWidget::Setup(const std::vector<Platform::GameObject*>& pages, int current)
{
    // Setup may be called again with other pages, so the dots of the previous call go first.
    ClearIcons();
    _pages.assign(pages.begin(), pages.end());
    const int count = PageCount();
    // The inner max keeps the upper bound from falling below 0 when there are no pages. With 4
    // pages a current of 7 becomes 3; with none it becomes 0.
    _selectedNavigationIcon = std::clamp(current, 0, std::max(count - 1, 0));
    if (Platform::Transform* container = _navigationIcons.Get())
    {
        for (int i = 0; i < count; i++)
        {
            Platform::GameObject* object = InstantiateTemplate(_navigationIconTemplate, *container);
            // A failed instantiation is stored as null too, so that a position in this list stays
            // equal to the page number.
            _navigationIconObjects.emplace_back(object);
            if (object != nullptr)
            {
                // Each dot by its page's number, so a player's script can tap one.
                object->SetName(object->Name() + std::to_string(i + 1));
            }
            if (auto* icon = object != nullptr ? object->GetComponent<NavigationIcon>() : nullptr)
            {
                icon->Bind(this, i);
                if (i == _selectedNavigationIcon)
                {
                    icon->Select();
                }
            }
        }
    }
    // The chosen dot is already selected, so this call leaves it alone; it is needed here for the
    // previous and next buttons.
    Select(_selectedNavigationIcon);
    // The pages take their places in the layout pass: the carousel reads them a frame later.
    _initialized = false;
    _initialIndex = _selectedNavigationIcon;
    // A move still queued for the former pages is dropped, as its index may mean nothing for the
    // new ones. Its callback stays stored and is run later.
    _pendingIndex = -1;
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // Two calls to Setup within one frame would otherwise schedule InitCarousel twice.
    scheduler.Cancel(_init);
    _init = scheduler.NextFrame([this]() { InitCarousel(); }, this);
}

void SpecialEventMissionsWidget::InitCarousel()
{
    // The scheduled call has now run, so its handle is cleared and no longer stands for a waiting
    // one.
    _init = {};
    Toolkit::Carousel* carousel = Carousel();
    if (carousel == nullptr)
    {
        Framework::Log::Error(kLogClass, "The missions pages have no carousel to page them");
        return;
    }
    // The layouts run with the drawing; a frame that drew nothing (no window) has them run here.
    Platform::Engine::Current().GetUi().Refresh();
    // Order matters: the layout must have run before Init reads the pages' places, and the start
    // page can be set only after Init. The initialized flag goes up last, which lets ScrollTo
    // address the carousel directly.
    carousel->Init();
    carousel->SetCurrentIndex(_initialIndex);
    _initialized = true;
    // The subscription outlives a repeated Setup; connecting again each time would replace it for
    // no gain.
    if (!_scrollBegin.IsConnected())
    {
        _scrollBegin = carousel->OnScrollBegin().Subscribe(
            [this](Toolkit::Carousel&, int /*from*/, int to) { OnScrollBegin(to); });
    }
    // A page asked for before the carousel was ready is moved to now.
    const int pending = std::exchange(_pendingIndex, -1);
    // Index and callback are both taken out of the members before either is used, so a callback
    // that calls back into the widget doesn't meet the old request. The explicit reset is needed
    // because a moved-from std::function has an unspecified value.
    Callback callback = std::move(_pendingCallback);
    _pendingCallback = {};
    // With a start page of 2, a queued 4 scrolls and hands the callback to the carousel, while a
    // queued 2 needs no move and runs it at once.
    if (pending >= 0 && pending != _initialIndex)
    {
        carousel->ScrollTo(pending, std::move(callback));
    }
    else if (callback)
    {
        callback();
    }
}

void SpecialEventMissionsWidget::OnScrollBegin(int toIndex)
{
    Select(toIndex);
}

// Updates only what the pager shows and never moves the carousel, so it can be called from the
// scroll-begin event without starting another scroll.
void SpecialEventMissionsWidget::Select(int index)
{
    const int count = PageCount();
    _selectedNavigationIcon = index;
    const std::vector<NavigationIcon*> icons = NavigationIcons();
    for (size_t i = 0; i < icons.size(); i++)
    {
        if (icons[i] == nullptr)
        {
            continue;
        }
        if (static_cast<int>(i) == index)
        {
            icons[i]->Select();
        }
        else
        {
            icons[i]->Unselect();
        }
    }
    // With 3 pages, index 0 leaves only next usable, index 1 both, and index 2 only previous. With
    // one page or none, both are off.
    if (Platform::UI::Button* previous = _previous.Get())
    {
        previous->SetInteractable(index > 0);
    }
    if (Platform::UI::Button* next = _next.Get())
    {
        next->SetInteractable(index < count - 1);
    }
}

void SpecialEventMissionsWidget::ScrollTo(int index, Callback callback)
{
    const int count = PageCount();
    // This must come before the clamp below, whose upper bound would be -1 with no pages.
    if (count == 0)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    index = std::clamp(index, 0, count - 1);
    Toolkit::Carousel* carousel = Carousel();
    if (carousel == nullptr)
    {
        Select(index);
        if (callback)
        {
            callback();
        }
        return;
    }
    if (!_initialized)
    {
        // The move waits for the pages to be laid out; the dots show it already.
        Select(index);
        // Only one move can wait. A newer request takes the place of the earlier one, whose
        // callback is run now rather than lost.
        if (Callback earlier = std::exchange(_pendingCallback, std::move(callback)))
        {
            earlier();
        }
        _pendingIndex = index;
        return;
    }
    // The carousel already rests on this page, so no move would come to end and run the callback.
    // If it is still moving there, the request goes on to the carousel with its callback.
    if (index == carousel->DesiredIndex() && !carousel->IsMoving())
    {
        Select(index);
        if (callback)
        {
            callback();
        }
        return;
    }
    // Select is not called here: the scroll-begin event does it through OnScrollBegin.
    carousel->ScrollTo(index, std::move(callback));
}

void SpecialEventMissionsWidget::MoveNext(Callback callback)
{
    // The index is that of the page being moved to, so a second call during a move from 1 to 2
    // aims at 3. With no pages the limit is -1 and the callback runs at once.
    if (_selectedNavigationIcon >= PageCount() - 1)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    ScrollTo(_selectedNavigationIcon + 1, std::move(callback));
}

void SpecialEventMissionsWidget::MovePrevious(Callback callback)
{
    if (_selectedNavigationIcon <= 0)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    ScrollTo(_selectedNavigationIcon - 1, std::move(callback));
}

std::vector<NavigationIcon*> SpecialEventMissionsWidget::NavigationIcons() const
{
    std::vector<NavigationIcon*> icons;
    icons.reserve(_navigationIconObjects.size());
    for (const auto& object : _navigationIconObjects)
    {
        Platform::GameObject* live = object.Get();
        // Missing dots are kept as null instead of skipped, because Select matches positions in
        // this list to page numbers.
        icons.push_back(live != nullptr ? live->GetComponent<NavigationIcon>() : nullptr);
    }
    return icons;
}

Platform::GameObject* SpecialEventMissionsWidget::Page(int index) const
{
    return index >= 0 && index < PageCount() ? _pages[static_cast<size_t>(index)].Get() : nullptr;
}

void SpecialEventMissionsWidget::AnimateMissionsSetComplete(int index, Callback callback)
{
    Platform::GameObject* page = Page(index);
    auto* set = page != nullptr ? page->GetComponent<SpecialEventPreviewSet>() : nullptr;
    if (set == nullptr)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    set->AnimateSetComplete(std::move(callback));
}

void SpecialEventMissionsWidget::ClearIcons()
{
    for (auto& object : _navigationIconObjects)
    {
        if (Platform::GameObject* live = object.Get())
        {
            Framework::AssetsHelper::ReleaseInstance(*live);
        }
    }
    _navigationIconObjects.clear();
}

void SpecialEventMissionsWidget::OnDestroy()
{
    // The subscription and the scheduled call both capture this widget, so neither may outlive it.
    // The engine is checked first, as the widget can be destroyed when there is no current one.
    _scrollBegin.Reset();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_init);
    }
}

void SpecialEventMissionsWidget::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _carousel.Read(fields, "_carousel");
    _navigationIcons.Read(fields, "_navigationIcons");
    fields.Read("_navigationIconTemplate", _navigationIconTemplate);
    _previous.Read(fields, "_previous");
    _next.Read(fields, "_next");
}

// ---- The progress strip ------------------------------------------------------------------------

namespace {
std::string BadgeIcon(const Framework::IReward* reward)
{
    // A null reward, or one of another kind, fails the cast and gives an empty name, which callers
    // take as "keep the template's picture". A badge with the key "Gold" gives "GoldIcon".
    const auto* badge = dynamic_cast<const Engagement::Badges::BadgeReward*>(reward);
    return badge != nullptr && badge->GetBadge() != nullptr ? badge->GetBadge()->Key() + "Icon" : std::string();
}

constexpr Platform::Render::Color kLit{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Platform::Render::Color kDark{0.0f, 0.0f, 0.0f, 1.0f};
} // namespace

void MissionsSetProgressPanel::SetIcon(const std::string& sprite)
{
    if (Platform::UI::Image* icon = _icon.Get(); icon != nullptr && !sprite.empty())
    {
        icon->SetSprite(sprite);
    }
}

void MissionsSetProgressPanel::SetIconLit(bool lit)
{
    if (Platform::UI::Image* icon = _icon.Get())
    {
        icon->SetColor(lit ? kLit : kDark);
    }
}

void MissionsSetProgressPanel::SetAsLocked()
{
    // Each of the three states stops the running tween first; otherwise it would go on writing its
    // own values over the one set here.
    _progressTween.Kill();
    SetIconLit(false);
    if (Platform::UI::Slider* slider = _progressSlider.Get())
    {
        slider->SetValue(slider->MinValue());
    }
    SetFull(false);
}

void MissionsSetProgressPanel::SetAsActive(int closed, int count)
{
    _progressTween.Kill();
    SetIconLit(true);
    if (Platform::UI::Slider* slider = _progressSlider.Get())
    {
        // The range is set before the value, so the value is read against the new range: 3 closed
        // of 5 fills 60 percent. A set without missions gets the range 0 to 1, which keeps it from
        // being empty.
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(static_cast<float>(std::max(count, 1)));
        slider->SetValue(static_cast<float>(closed));
    }
    SetFull(false);
}

void MissionsSetProgressPanel::SetAsCompleted()
{
    _progressTween.Kill();
    SetIconLit(true);
    if (Platform::UI::Slider* slider = _progressSlider.Get())
    {
        slider->SetValue(slider->MaxValue());
    }
    SetFull(true);
}

void MissionsSetProgressPanel::AnimateProgress(int closed, std::function<void()> callback)
{
    _progressTween.Kill();
    Platform::UI::Slider* slider = _progressSlider.Get();
    if (slider == nullptr)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    // Moves from the value now shown and leaves the range as it is, so SetAsActive must have set
    // the range for this set before. The tween holds the slider by plain pointer, which is why
    // OnDestroy kills it.
    _progressTween = Platform::Tween::DoFloat(
        slider,
        [slider]() { return slider->Value(); },
        [slider](float value) { slider->SetValue(value); },
        static_cast<float>(closed),
        kProgressDuration);
    _progressTween.OnComplete([callback = std::move(callback)]() {
        if (callback)
        {
            callback();
        }
    });
}

bool MissionsSetProgressPanel::ShowsFull() const
{
    const Platform::GameObject* full = _progressSliderFillFull.Get();
    return full != nullptr && full->ActiveSelf();
}

void MissionsSetProgressPanel::SetFull(bool full)
{
    if (Platform::GameObject* object = _progressSliderFillFull.Get())
    {
        object->SetActive(full);
    }
}

void MissionsSetProgressPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _progressSlider.Read(fields, "_progressSlider");
    _progressSliderFillFull.Read(fields, "_progressSliderFillFull");
    _icon.Read(fields, "_icon");
}

void SpecialEventMissionsProgressWidget::Refresh(Engagement::Missions::MissionsModule& module)
{
    Engagement::Missions::MissionsController* controller = module.Controller();
    Engagement::Missions::MissionsSettings* settings = module.Settings();
    Platform::Transform* container = _missionSetsProgressContainer.Get();
    // Returning before anything is built leaves the panel list empty, so a later call can still do
    // the first build.
    if (controller == nullptr || settings == nullptr || container == nullptr)
    {
        return;
    }
    const std::vector<Engagement::Missions::MissionsProvider*> sets = settings->MissionsSets();
    const bool build = _missionsSetProgressPanels.empty();
    if (build)
    {
        const Engagement::TimedEvents::TimerEventsController* events = EventsController(_specialEventsModule);
        const Engagement::TimedEvents::TimerEvent* event = events != nullptr ? events->CurrentEvent() : nullptr;
        if (Platform::UI::Image* entry = _entryRewardIcon.Get(); entry != nullptr && event != nullptr)
        {
            if (const std::string sprite = BadgeIcon(event->EntryReward()); !sprite.empty())
            {
                entry->SetSprite(sprite);
            }
        }
        for (size_t p = 0; p < sets.size(); p++)
        {
            Platform::GameObject* object = InstantiateTemplate(_missionsSetProgressPanelTemplate, *container);
            auto* bar = object != nullptr ? object->GetComponent<MissionsSetProgressPanel>() : nullptr;
            // A bar that could not be made is stored as null, so that bar p still belongs to set
            // p.
            _missionsSetProgressPanels.emplace_back(bar);
            if (bar != nullptr)
            {
                bar->SetIcon(BadgeIcon(sets[p]->Reward()));
            }
        }
    }
    const int current = controller->CurrentMissionsSetIndex();
    for (size_t p = 0; p < sets.size() && p < _missionsSetProgressPanels.size(); p++)
    {
        MissionsSetProgressPanel* bar = _missionsSetProgressPanels[p].Get();
        if (bar == nullptr)
        {
            continue;
        }
        const auto index = static_cast<int>(p);
        if (index < current)
        {
            bar->SetAsCompleted();
        }
        else if (index > current)
        {
            // Example with 4 sets: if the current set goes from 1 to 2, bars 0 and 1 become full,
            // bar 2 takes its count at once and bar 3 stays locked. On the next call with set 2
            // still current, bar 2 glides to its new count instead.
            bar->SetAsLocked();
        }
        else if (build || index != _currentSet)
        {
            bar->SetAsActive(sets[p]->MissionsClosed(), sets[p]->MissionsCount());
        }
        else
        {
            bar->AnimateProgress(sets[p]->MissionsClosed());
        }
    }
    // Stored after the loop, because the loop compares against the set that was current at the
    // previous call.
    _currentSet = current;
}

std::vector<MissionsSetProgressPanel*> SpecialEventMissionsProgressWidget::Bars() const
{
    std::vector<MissionsSetProgressPanel*> bars;
    bars.reserve(_missionsSetProgressPanels.size());
    for (const auto& bar : _missionsSetProgressPanels)
    {
        bars.push_back(bar.Get());
    }
    return bars;
}

void SpecialEventMissionsProgressWidget::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _missionSetsProgressContainer.Read(fields, "_missionSetsProgressContainer");
    fields.Read("_missionsSetProgressPanelTemplate", _missionsSetProgressPanelTemplate);
    _entryRewardIcon.Read(fields, "_entryRewardIcon");
    fields.Read("_specialEventsModule", _specialEventsModule);
}

} // namespace Screens::SpecialEvent
