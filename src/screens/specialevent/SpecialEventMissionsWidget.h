#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform {
class GameObject;
}

namespace Platform::UI {
class Button;
class Image;
class Slider;
} // namespace Platform::UI

namespace Toolkit {
class Carousel;
}

namespace Engagement::Missions {
class MissionsController;
class MissionsModule;
} // namespace Engagement::Missions

namespace Screens::SpecialEvent {

class SpecialEventMissionsWidget;

/// One dot under the missions carousel: large while its page is the one shown or moved to, small
/// otherwise; a tap on it pages there. Fields: "_iconTransform" (the dot's object; the object the
/// component sits on when absent), "_selectedSize" ([32, 32]), "_unselectedSize" ([16, 16]).
/// Main thread only.
class NavigationIcon final : public Platform::Component
{
public:
    static constexpr double kSelectionDuration = 0.1;

    void Select();
    void Unselect();

    bool Selected() const { return _selected; }

    /// The page the dot stands for in its carousel.
    void Bind(SpecialEventMissionsWidget* widget, int index);
    /// The dot's button: pages to its page.
    void Tap();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void TweenSize(Platform::Vector2 size);

    Platform::ComponentRef<Platform::Transform> _iconTransform;
    Platform::Vector2 _selectedSize{32.0f, 32.0f};
    Platform::Vector2 _unselectedSize{16.0f, 16.0f};
    bool _selected = false;
    Platform::Tween::Tween _selectionTween;
    Platform::Ref<SpecialEventMissionsWidget> _widget;
    int _index = 0;
};

/// The pager of the event's missions screen: the set pages side by side in a carousel that moves
/// one page at a time, a row of dots (one per set, the shown one large) and the previous and next
/// buttons, each on only while there is a page that way. The screen builds the pages and hands
/// them over with `Setup`; the carousel takes their places one frame later, once they are laid
/// out. Fields: "_carousel" (object with a `Carousel` whose container holds the pages),
/// "_navigationIcons" (the dots' parent), "_navigationIconTemplate" (a `NavigationIcon`),
/// "_previous", "_next" (button objects). Main thread only.
class SpecialEventMissionsWidget final : public Platform::Component
{
public:
    using Callback = std::function<void()>;

    /// (Re)builds the dots for these pages and shows `current` at once, without a move.
    void Setup(const std::vector<Platform::GameObject*>& pages, int current);

    void MoveNext() { MoveNext({}); }

    void MovePrevious() { MovePrevious({}); }

    /// The forms with a callback run it when the move ends (at once on the last page for
    /// `MoveNext`, and when nothing moves).
    void MoveNext(Callback callback);
    void MovePrevious(Callback callback);
    void ScrollTo(int index, Callback callback = {});

    /// The page shown, or the one being moved to.
    int CurrentIndex() const { return _selectedNavigationIcon; }

    int PageCount() const { return static_cast<int>(_pages.size()); }

    /// The dots, in page order.
    std::vector<NavigationIcon*> NavigationIcons() const;

    /// The page of that set, or null.
    Platform::GameObject* Page(int index) const;

    /// Flashes the badge of a finished set's page (with its sparks); `callback` runs once at the
    /// end, also when the page has nothing to flash.
    void AnimateMissionsSetComplete(int index, Callback callback);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void InitCarousel();
    void OnScrollBegin(int toIndex);
    void Select(int index);
    void ClearIcons();
    Toolkit::Carousel* Carousel() const;

    Platform::ObjectRef _carousel;
    Platform::ComponentRef<Platform::Transform> _navigationIcons;
    std::string _navigationIconTemplate;
    Platform::ComponentRef<Platform::UI::Button> _previous;
    Platform::ComponentRef<Platform::UI::Button> _next;
    std::vector<Platform::Ref<Platform::GameObject>> _pages;
    std::vector<Platform::Ref<Platform::GameObject>> _navigationIconObjects;
    int _selectedNavigationIcon = 0;
    int _initialIndex = 0;
    int _pendingIndex = -1;
    Callback _pendingCallback;
    bool _initialized = false;
    Platform::ScheduleHandle _init;
    Platform::Subscription _scrollBegin;
};

/// One bar of the progress strip: how many missions of its set are done, with the set's badge.
/// Locked (a later set): empty, the badge dark; active (the current set): its count of the set's
/// missions; completed (an earlier set): full, with its full fill shown. Fields: "_progressSlider"
/// (object with the slider), "_progressSliderFillFull" (object shown on a finished set's bar;
/// optional), "_icon" (image object for the badge's "<badge>Icon"; optional). Main thread only.
class MissionsSetProgressPanel final : public Platform::Component
{
public:
    static constexpr double kProgressDuration = 0.2;

    /// The set's badge icon.
    void SetIcon(const std::string& sprite);
    void SetAsLocked();
    /// The current set: `closed` of `count` missions done, at once.
    void SetAsActive(int closed, int count);
    void SetAsCompleted();
    /// The current set's bar moves to `closed` in 0.2 s; `callback` (may be empty) runs at its end.
    void AnimateProgress(int closed, std::function<void()> callback = {});

    Platform::UI::Slider* Slider() const { return _progressSlider.Get(); }

    bool ShowsFull() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override { _progressTween.Kill(); }

private:
    void SetFull(bool full);
    void SetIconLit(bool lit);

    Platform::ComponentRef<Platform::UI::Slider> _progressSlider;
    Platform::ComponentRef<Platform::UI::Image> _icon;
    Platform::ObjectRef _progressSliderFillFull;
    Platform::Tween::Tween _progressTween;
};

/// The strip above the missions pages: the event's entry badge, then one bar per mission set
/// (`MissionsSetProgressPanel`). Built once per showing of the screen; later refreshes move the
/// current set's bar to its new count in 0.2 s and turn a set that was finished meanwhile full.
/// Fields: "_missionSetsProgressContainer" (the bars' parent), "_missionsSetProgressPanelTemplate",
/// "_entryRewardIcon" (image object for the entry badge's "<badge>Icon"; optional),
/// "_specialEventsModule" (module key, "SpecialEvents"). Main thread only.
class SpecialEventMissionsProgressWidget final : public Platform::Component
{
public:
    /// Builds the bars on the first call; later calls move them to the controller's progress.
    void Refresh(Engagement::Missions::MissionsModule& module);

    /// The bars, in set order (null where a bar could not be built).
    std::vector<MissionsSetProgressPanel*> Bars() const;

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::ComponentRef<Platform::Transform> _missionSetsProgressContainer;
    std::string _missionsSetProgressPanelTemplate;
    Platform::ComponentRef<Platform::UI::Image> _entryRewardIcon;
    std::string _specialEventsModule = "SpecialEvents";
    std::vector<Platform::Ref<MissionsSetProgressPanel>> _missionsSetProgressPanels;
    int _currentSet = -1;
};

} // namespace Screens::SpecialEvent
