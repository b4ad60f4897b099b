#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"
#include "screens/specialevent/SpecialEventCommon.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Framework {
class IReward;
class IRewardController;
class ModulesManager;
} // namespace Framework

namespace Game {
class ScreenView;
}

namespace Platform::UI {
class Button;
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::SpecialEvent {

class SpecialEventMissionsPreview;

// ---- Views: what opens the popups by themselves -------------------------------------------------

/// Sits beside a special-event popup's screen view in the main scene and decides, once per scene
/// load, whether the popup opens by itself: once the scene's modules have loaded and the events
/// module has started, it runs its check; a popup it wants goes through the start-up wait
/// (`StartupWait`). Fields: "_modulesManager" (the scene's modules asset), "_eventsModule"
/// (module key, "SpecialEvents"), "_missionsModule" (optional: the event's missions, loaded as
/// the scene starts so that their goals have found what they count before a popup shows them).
/// Main thread only.
class SpecialEventPrompt : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    /// The popup's screen view on the same object, or null (logged).
    Game::ScreenView* View() const;

    const std::string& EventsModuleKey() const { return _eventsModule; }

protected:
    void Start() override;
    void OnDestroy() override;

    /// Decides whether the popup opens; runs once per life of the prompt.
    virtual void Check(Engagement::TimedEvents::TimerEventsController& controller) = 0;
    /// Opens the popup (the end of the start-up wait).
    virtual void ShowPopup();

    /// Runs the start-up wait, then `ShowPopup`.
    void WaitAndShow();

    Platform::Subscription _controllerSubscription;

private:
    void WaitForModule();
    void RunCheck();

    Platform::Ref<Framework::ModulesManager> _modulesManager;
    std::string _eventsModule = "SpecialEvents";
    std::string _missionsModule;
    Platform::Subscription _loadComplete;
    Platform::Subscription _initialize;
    StartupWait _wait;
    bool _checked = false;
};

/// Opens the notice after loading while the event is cooling down or available (not in a new
/// player's first run), at most once per "_timeBetweenShows" seconds of wall-clock time (21600),
/// and whenever a "special-event" link
/// comes in (the one the game was started with, or one handed to the running game). Each notice
/// shown writes the time under the shared notice key.
class SpecialEventNoticePrompt final : public SpecialEventPrompt
{
public:
    /// Starts the wait for the notice (a wait under way is kept).
    void TryShow() { WaitAndShow(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;
    void Check(Engagement::TimedEvents::TimerEventsController& controller) override;
    void ShowPopup() override;

private:
    float _timeBetweenShows = 21600.0f;
    Platform::Subscription _deepLink;
    /// The engine whose launch link has been answered.
    static inline uint64_t s_launchLinkGeneration = 0;
};

/// Opens the entry popup by itself once per player (not in a first run): while an event is
/// available and neither a notice nor this popup was ever shown (the shared notice key was never written). The key is
/// written as soon as the check passes.
class SpecialEventEnterPrompt final : public SpecialEventPrompt
{
protected:
    void Check(Engagement::TimedEvents::TimerEventsController& controller) override;
};

/// Opens the end popup when an event has ended: at load in the End state, or when the running
/// event ends while the scene is loaded. Keeps the rewards of the last redeem for the reward popup.
class SpecialEventEndPrompt final : public SpecialEventPrompt
{
public:
    SpecialEventEndPrompt();
    ~SpecialEventEndPrompt() override;
    SpecialEventEndPrompt(const SpecialEventEndPrompt&) = delete;
    SpecialEventEndPrompt& operator=(const SpecialEventEndPrompt&) = delete;

    /// The fishes a redeem hands out live as long as the scene, for the reward popup that shows them.
    void KeepRewards(std::unique_ptr<Framework::IReward> rewards);

protected:
    void Check(Engagement::TimedEvents::TimerEventsController& controller) override;

private:
    std::unique_ptr<Framework::IReward> _rewards;
};

// ---- Screens -----------------------------------------------------------------------------------

/// What the three popups share: the event's art and texts by its key, the special-fish preview
/// and the controller's lifetime. Fields: "_eventsModule" (module key, "SpecialEvents"),
/// "_fishesModule" (the special-fishes module previewed), "_fishes" (the preview's container),
/// "_fishTemplate" (template of one fish icon), "_previewAmount" (3), "_character" (image object,
/// sprite "<event>BubbleCharacter"), "_title" and "_description" (label objects; terms
/// "<event>/<title term>" and "<event>/<description term>").
class SpecialEventPopup : public Game::Popup
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    /// The controller of the events module, or null before it started.
    Engagement::TimedEvents::TimerEventsController* Controller() const;

    /// The event the popup was filled for; empty without one.
    const std::string& EventKey() const { return _eventKey; }

protected:
    void OnOpen() override;
    void OnDestroy() override;

    virtual std::string TitleTerm() const = 0;
    virtual std::string DescriptionTerm() const = 0;
    /// Fills the popup's own parts, once per instance; the controller is null before the events
    /// have started.
    virtual void Fill(Engagement::TimedEvents::TimerEventsController* controller) = 0;

    /// Every 0.1 s while the popup lives.
    void StartTicking(std::function<void()> tick);
    /// The enter buttons: begins the event, which changes to its scene; the popup stays until then.
    void BeginEvent();

    std::string _eventsModule = "SpecialEvents";
    std::string _fishesModule = "SpecialEventFishes";
    Platform::Subscription _availableSubscription;
    Platform::Subscription _availableEndSubscription;

private:
    Platform::ComponentRef<Platform::Transform> _fishes;
    std::string _fishTemplate;
    int _previewAmount = 3;
    Platform::ComponentRef<Platform::UI::Image> _character;
    Platform::ComponentRef<Platform::UI::LocalizedText> _title;
    Platform::ComponentRef<Platform::UI::LocalizedText> _description;
    std::string _eventKey;
    bool _filled = false;
    Platform::ScheduleHandle _ticking;
};

/// The notice: announces the event with its special fishes; while the event cools down its button
/// counts down to the availability and cannot be pressed, once the event is available or running
/// it enters the event, and after the event's end it says so. Extra fields: "_enterButton",
/// "_buttonText" (a label object). Template: `assets/specialevent/SpecialEventNotice.json`.
class SpecialEventNotice final : public SpecialEventPopup
{
public:
    /// The button: enters the event (the scene changes).
    void LoadScene() { BeginEvent(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    std::string TitleTerm() const override { return "Notice_Title"; }

    std::string DescriptionTerm() const override { return "Notice_Description"; }

    void Fill(Engagement::TimedEvents::TimerEventsController* controller) override;

private:
    void SetButtonState(EEventState state);
    void UpdateCooldownText();

    Platform::ComponentRef<Platform::UI::Button> _enterButton;
    Platform::ComponentRef<Platform::UI::LocalizedText> _buttonText;
};

/// A popup that shows the event's missions as their save file left them (the entry and end
/// popups): the preview is built with the popup and glides to the current set once the popup has
/// opened. Extra fields: "_missionsModule" (module key, "SpecialEventMissions"), "_preview" (the
/// missions preview's object).
class SpecialEventPreviewPopup : public SpecialEventPopup
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Fill(Engagement::TimedEvents::TimerEventsController* controller) final;
    void PlayShowAnimation() override;

    /// The popup's own parts, after the preview; the controller is null before the events have
    /// started.
    virtual void FillPopup(Engagement::TimedEvents::TimerEventsController* /*controller*/) { }

private:
    std::string _missionsModule = "SpecialEventMissions";
    Platform::ComponentRef<SpecialEventMissionsPreview> _preview;
};

/// The entry popup: presents the event with a read-only preview of its missions and the time left
/// of a running event, and a button that begins it. Extra fields: "_timeLeft" (label object),
/// "_enterButton", "_buttonText". Template: `assets/specialevent/SpecialEventEnter.json`.
class SpecialEventEnter final : public SpecialEventPreviewPopup
{
public:
    /// The button: begins the event (the scene changes).
    void GoToSpecialEvent() { BeginEvent(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    std::string TitleTerm() const override { return "Enter_Title"; }

    std::string DescriptionTerm() const override { return "Enter_Description"; }

    void FillPopup(Engagement::TimedEvents::TimerEventsController* controller) override;

private:
    void SetButtonEndedState();
    void UpdateTimeLeft();

    Platform::ComponentRef<Platform::UI::Label> _timeLeft;
    Platform::ComponentRef<Platform::UI::Button> _enterButton;
    Platform::ComponentRef<Platform::UI::LocalizedText> _buttonText;
};

/// The end popup: the event's missions as they were left and its special fishes; the button
/// redeems the event. Redeeming in the End state moves the fishes won in the event into the main
/// game's special fishes and saves them, only then finishes the event, counts the redeem, shows
/// the fishes in the reward popup and closes; a kill at any point redeems exactly once on the next
/// start. Outside the End state the button does nothing. Extra field: "_mainFishesModule" (module
/// key, "SpecialFishes"). Template: `assets/specialevent/SpecialEventEnd.json`.
class SpecialEventEnd final : public SpecialEventPreviewPopup
{
public:
    /// The button.
    void TryRedeem();

    /// Raised once per redeem made in the End state, before the popup closes.
    static Platform::Sink<> OnRedeem() { return Platform::Sink<>(s_onRedeem); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    std::string TitleTerm() const override { return "End_Title"; }

    std::string DescriptionTerm() const override { return "End_Description"; }

private:
    SpecialEventEndPrompt* FindPrompt() const;

    std::string _mainFishesModule = "SpecialFishes";
    bool _redeeming = false;

    static inline Platform::Event<> s_onRedeem;
};

} // namespace Screens::SpecialEvent
