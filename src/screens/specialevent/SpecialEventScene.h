#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Framework {
class IRewardController;
class ModulesManager;
class Scene;
} // namespace Framework

namespace Engagement::Missions {
class Mission;
class MissionsController;
class MissionsModule;
} // namespace Engagement::Missions

namespace Engagement::TimedEvents {
class TimerEventsController;
}

namespace Platform::UI {
class Button;
class Image;
class Label;
class LocalizedText;
class Slider;
} // namespace Platform::UI

namespace Screens::SpecialEvent {

class SpecialEventMissionPanel;
class SpecialEventMissionsProgressWidget;
class SpecialEventMissionsWidget;

/// Opens the welcome popup of the event's scene once its modules have loaded, while the current
/// event's entry badge is not owned yet (so once per event). Fields: "_modulesManager" (the event
/// scene's modules asset), "_eventsModule" (module key, "SpecialEvents"). Main thread only.
class SpecialEventWelcomePrompt final : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Init();

    Platform::Ref<Framework::ModulesManager> _modulesManager;
    std::string _eventsModule = "SpecialEvents";
    Platform::Subscription _loadComplete;
};

/// The welcome popup of the event's scene: the event's character and its entry badge; its button
/// takes the entry reward (once: an owned badge pays nothing again) and shows it in the reward
/// popup. Fields: "_eventsModule", "_character", "_title" (label object, term
/// "<event>/Welcome_Title"), "_badgeIcon" (image object). Template:
/// `assets/specialevent/SpecialEventWelcome.json`.
class SpecialEventWelcome final : public Game::Popup
{
public:
    /// The button.
    void TakeReward();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;

private:
    std::string _eventsModule = "SpecialEvents";
    Platform::ComponentRef<Platform::UI::Image> _character;
    Platform::ComponentRef<Platform::UI::LocalizedText> _title;
    Platform::ComponentRef<Platform::UI::Image> _badgeIcon;
    bool _taken = false;
};

/// The missions screen of the event's scene: one page per mission set (paged with the previous and
/// next buttons, opening on the current set), each mission in its look, the waiting ones with the
/// button that takes their reward, and a strip with one bar per set. Taking a reward shows it,
/// then moves the strip; the last mission of a set goes on with the set's badge and the next set.
/// The close button stays off from a taken reward until the sequence has ended. Fields:
/// "_missionsModule" (module key, "SpecialEventMissions"), "_eventsModule", "_title" (term
/// "<event>/Missions_Title"), "_pages" (the pages' parent), "_pageTemplate", "_missionTemplate",
/// "_previous", "_next", "_close" (button objects), "_pageText" (label object), "_bars" (the
/// strip's parent), "_barTemplate" (a slider), or instead of the page buttons and the bars
/// "_carousel" (a `SpecialEventMissionsWidget`: the pages slide, with a dot per set) and
/// "_progress" (a `SpecialEventMissionsProgressWidget`: the bars move). Template:
/// `assets/specialevent/SpecialEventMissionsScreen.json`.
class SpecialEventMissions final : public Game::Popup
{
public:
    SpecialEventMissions();
    ~SpecialEventMissions() override;
    SpecialEventMissions(const SpecialEventMissions&) = delete;
    SpecialEventMissions& operator=(const SpecialEventMissions&) = delete;

    void MovePrevious();
    void MoveNext();
    /// Shows the page of that set.
    void ScrollTo(int index);

    int CurrentPage() const;

    int PageCount() const { return static_cast<int>(_pageObjects.size()); }

    /// The panels of one page, in the set's order (the current set's page lists its running
    /// missions first, then the others in the set's order).
    std::vector<SpecialEventMissionPanel*> Panels(int page) const;

    /// A reward sequence is under way (the close button is off).
    bool InSequence() const { return _inSequence; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    Engagement::Missions::MissionsController* Missions() const;
    void Build();
    void Clear();
    void BuildBars();
    void OrderCurrentPage();
    void AfterMissionReward();
    void AfterSetReward();
    void EndSequence();
    /// Shows a taken reward; `then` runs once the reward popup has hidden (at once without one).
    void ShowReward(std::shared_ptr<Framework::IRewardController> reward, std::function<void()> then);
    void SetClose(bool enabled);

    std::string _missionsModule = "SpecialEventMissions";
    std::string _eventsModule = "SpecialEvents";
    Platform::ComponentRef<Platform::UI::LocalizedText> _title;
    Platform::ComponentRef<Platform::Transform> _pages;
    std::string _pageTemplate;
    std::string _missionTemplate;
    Platform::ComponentRef<Platform::UI::Button> _previous;
    Platform::ComponentRef<Platform::UI::Button> _next;
    Platform::ComponentRef<Platform::UI::Button> _close;
    Platform::ComponentRef<Platform::UI::Label> _pageText;
    Platform::ComponentRef<Platform::Transform> _bars;
    std::string _barTemplate;
    Platform::ComponentRef<SpecialEventMissionsWidget> _carousel;
    Platform::ComponentRef<SpecialEventMissionsProgressWidget> _progress;
    std::vector<Platform::Ref<Platform::GameObject>> _pageObjects;
    std::vector<std::vector<SpecialEventMissionPanel*>> _panels;
    std::vector<Platform::Ref<Platform::GameObject>> _barObjects;
    int _page = 0;
    bool _inSequence = false;
    Platform::Subscription _rewardHidden;
};

/// The HUD strip of the event's scene: one icon per mission of the current set, coloured by its
/// state (not begun, running, reward waiting), the set's progress and a notify badge that counts
/// the waiting rewards; the strip opens by itself when a reward is waiting, and its button opens
/// the missions screen. Hidden once every set is done. Fields: "_missionsModule", "_panel" (the
/// strip), "_icons" (their parent), "_iconTemplate", "_progress" (a filled image),
/// "_progressBackground" (image behind it: the take-reward colour while a reward waits, else the
/// completed colour), "_notify" (object), "_notifyText" (label), "_foldout" (the part that opens),
/// "_foldoutText" (label: "-" open, "+" closed), "_missionsFoldout" (the part whose height follows:
/// "_openHeight" open, "_closedHeight" closed, in 0.2 s), "_missionsScreen" (the template of the
/// missions screen, opened through its view), "_isOpen" (how it starts), and the colours
/// "_missionCompletedColor",
/// "_missionTakeRewardColor", "_missionActiveColor", "_missionInactiveColor".
class SpecialEventMissionsFoldout final : public Platform::Component
{
public:
    static constexpr double kFoldoutDuration = 0.2;

    void SwitchFoldout();
    void ShowMissions();
    void OpenFoldout();
    void CloseFoldout();

    bool IsOpen() const { return _isOpen; }

    /// Missions of the current set whose reward waits.
    int Waiting() const { return _waiting; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    void Refresh();
    void ResizeFoldout(float height);

    std::string _missionsModule = "SpecialEventMissions";
    Platform::ComponentRef<Platform::Transform> _panel;
    Platform::ComponentRef<Platform::Transform> _icons;
    std::string _iconTemplate;
    Platform::ComponentRef<Platform::UI::Image> _progress;
    Platform::ComponentRef<Platform::UI::Image> _progressBackground;
    Platform::ComponentRef<Platform::Transform> _notify;
    Platform::ComponentRef<Platform::UI::Label> _notifyText;
    Platform::ComponentRef<Platform::Transform> _foldout;
    Platform::ComponentRef<Platform::UI::Label> _foldoutText;
    Platform::ComponentRef<Platform::Transform> _missionsFoldout;
    float _openHeight = 0.0f;
    float _closedHeight = 0.0f;
    std::string _missionsScreen = "SpecialEventMissionsScreen";
    Platform::Render::Color _missionCompletedColor{1.0f, 1.0f, 1.0f, 1.0f};
    Platform::Render::Color _missionTakeRewardColor{1.0f, 1.0f, 1.0f, 1.0f};
    Platform::Render::Color _missionActiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    Platform::Render::Color _missionInactiveColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<Platform::Ref<Platform::GameObject>> _iconObjects;
    bool _isOpen = false;
    int _waiting = 0;
    Platform::Subscription _initialize;
    std::vector<Platform::Subscription> _subscriptions;
    Platform::ScheduleHandle _refresh;
    Platform::Tween::Tween _foldoutTween;
};

/// The exit tab of the event scene's bottom menu: the island of the tower and a button back to it;
/// the scene changes and the tower finds everything as it was. Fields: "_gameScene" (the tower's
/// scene asset). Template: `assets/specialevent/SpecialEventExit.json`, laid out for the menu's
/// content area.
class SpecialEventExit final : public Game::Screen
{
public:
    /// The button.
    void ExitSpecialEvent();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;

private:
    Platform::Ref<Framework::Scene> _gameScene;
};

/// The scene side of the exit tab: while the tab is shown, the scene's objects listed in
/// "_hideOnShow" (the missions strip and the character behind the menu) are hidden, and they come
/// back once it has hidden. Fields: "_exitScreen" (the exit tab's template, whose view it follows),
/// "_hideOnShow" (object names). Main thread only.
class SpecialEventExitView final : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    /// The screens are built with the scene: the view is looked for over a few frames.
    static constexpr int kFindTries = 120;

    void Attach();
    void SetHiddenShown(bool shown);

    std::string _exitScreen = "SpecialEventExit";
    std::vector<Platform::ObjectRef> _hideOnShow;
    int _tries = 0;
    Platform::Subscription _onShow;
    Platform::Subscription _onHide;
    Platform::ScheduleHandle _retry;
};

} // namespace Screens::SpecialEvent
