/*
 * Opens the special event's notice, entry and end popups by themselves, fills them from the
 * current event and redeems an event that has ended. A prompt waits for the scene's modules, then
 * for the events module, and then runs its check once; a check that passes goes through the
 * start-up wait and ends in ShowPopup. The popup fills itself the first time it opens and
 * afterwards follows the controller through subscriptions and a ticking countdown. The notice and
 * entry prompts share one stored time, so showing either keeps the entry popup from opening by
 * itself later. A redeem takes and saves the won fishes before it finishes the event, and that
 * order must stay.
 */
#include "screens/specialevent/SpecialEventPopups.h"

#include "engagement/missions/MissionsModule.h"
#include "engagement/timedevents/TimerEvent.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "framework/rewards/FrameworkRewards.h"
#include "framework/timers/TimeHelper.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/fishes/SpecialFishesController.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/SpecialFishesPersistenceManager.h"
#include "game/scene/screens/ScreenView.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/UiFields.h"
#include "screens/specialevent/SpecialEventMissionsPreview.h"
#include "screens/store/RewardScreen.h"
#include "services/deeplinks/DeepLinkManager.h"

#include <charconv>
#include <limits>

namespace Screens::SpecialEvent {

namespace {
constexpr std::string_view kLogClass = "SpecialEventPopups";
constexpr std::string_view kDeepLinkPath = "special-event";
constexpr double kTick = 0.1;

// The countdowns subtract this from the controller's end times, so both have to count on the same
// clock. The notice interval uses GetTimestamp instead, because its stored time has to hold across
// runs.
double Now()
{
    return Framework::TimeHelper::RealtimeSinceStartup();
}

// Clamped at zero: an end time of 12.0 read at 12.3 shows as 0 seconds, not as a negative time,
// until the controller's state moves on.
std::string TimeText(double seconds)
{
    return Framework::BigNumbersHelper::FormatAsTime(std::max(seconds, 0.0), true, "s", "m", "h", "d");
}

/// A stored timestamp that does not read as a number counts as 0.
double ParseTimestamp(const std::string& text)
{
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use without reporting an error, so "12abc"
    // counts as 12. "abc", an empty text and a number out of range give 0, and so do "inf" and
    // "nan", which parse but are not finite.
    if (result.ec != std::errc() || !std::isfinite(value))
    {
        return 0.0;
    }
    return value;
}

/// A new player's first run belongs to the tower and its tutorials until the first-time flow ends.
bool InFirstTimeFlow()
{
    return Game::GameStateManager::FirstTime() && !Game::FtueStateController::IsLastStep();
}

// Either pointer may be null, and then its half is skipped. An empty term leaves the label as it
// is, which the notice uses for the Finish state.
void SetButton(Platform::UI::Button* button, Platform::UI::LocalizedText* text, bool enabled, std::string_view term)
{
    if (button != nullptr)
    {
        button->SetInteractable(enabled);
    }
    if (text != nullptr && !term.empty())
    {
        text->SetTerm(std::string(term));
    }
}
} // namespace

// ---- Prompts -----------------------------------------------------------------------------------

Game::ScreenView* SpecialEventPrompt::View() const
{
    auto* view = GetGameObject().GetComponent<Game::ScreenView>();
    if (view == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no screen view to open", GetGameObject().Name());
    }
    return view;
}

void SpecialEventPrompt::Start()
{
    if (!_missionsModule.empty())
    {
        (void)FindMissionsModule(_missionsModule);
    }
    Framework::ModulesManager* manager = _modulesManager.Get();
    // A prompt without a modules asset does not wait here; whether there is anything to check is
    // then settled by the events module alone.
    if (manager == nullptr || manager->IsLoaded())
    {
        WaitForModule();
        return;
    }
    _loadComplete = manager->OnLoadComplete().Subscribe([this]() {
        // Makes the subscription one-shot, so that a later load completion does not start the wait
        // for the events module again.
        _loadComplete.Reset();
        WaitForModule();
    });
}

void SpecialEventPrompt::WaitForModule()
{
    Engagement::TimedEvents::TimerEventsModule* module = FindEventsModule(_eventsModule);
    // Without an events module the prompt stops here: Check is not reached, and with it none of
    // the subscriptions that Check makes.
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        RunCheck();
        return;
    }
    _initialize = module->OnInitialize().Subscribe([this]() {
        _initialize.Reset();
        RunCheck();
    });
}

void SpecialEventPrompt::RunCheck()
{
    Engagement::TimedEvents::TimerEventsController* controller = EventsController(_eventsModule);
    // _checked is set just before Check and only when there is a controller, so a call that comes
    // too early does not use up the one check.
    if (_checked || controller == nullptr)
    {
        return;
    }
    _checked = true;
    Check(*controller);
}

void SpecialEventPrompt::WaitAndShow()
{
    // The wait ends in the virtual ShowPopup, so a subclass can still refuse at the last moment,
    // as the notice does when no event is left to announce.
    _wait.Start(this, [this]() { ShowPopup(); });
}

void SpecialEventPrompt::ShowPopup()
{
    if (Game::ScreenView* view = View())
    {
        view->Show();
    }
}

// The callbacks and the wait hold this prompt's pointer, so they have to be dropped before it
// goes. An override must call this version too, or the wait could still reach a destroyed prompt.
void SpecialEventPrompt::OnDestroy()
{
    _loadComplete.Reset();
    _initialize.Reset();
    _controllerSubscription.Reset();
    _wait.Cancel();
}

void SpecialEventPrompt::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Framework::ModulesManager* manager = nullptr;
    // When the field is absent or cannot be read, _modulesManager keeps its unset value and Start
    // goes on without waiting for a load.
    if (fields.Has("_modulesManager") && fields.ReadAsset("_modulesManager", manager))
    {
        _modulesManager = manager;
    }
    fields.Read("_eventsModule", _eventsModule);
    fields.Read("_missionsModule", _missionsModule);
}

void SpecialEventNoticePrompt::Check(Engagement::TimedEvents::TimerEventsController& controller)
{
    // Subscribed ahead of the early returns below, so that a link handed to the running game opens
    // the notice even when the state, the first run or the interval kept it closed at load.
    if (auto* links = Services::DeepLinks::DeepLinkManager::Instance())
    {
        _deepLink = links->OnSpecialEventDeepLink().Subscribe([this]() { TryShow(); });
    }
    // The link the game was started with counts once per run, not again at every return to the
    // tower from an event.
    auto& engine = Platform::Engine::Current();
    const std::string& launch = engine.GetApplication().LaunchUrl();
    // The remembered generation is static and outlives this prompt, so the prompt of a reloaded
    // scene sees that the link was answered already. This branch comes before the state, first-run
    // and interval checks and so overrides them.
    if (s_launchLinkGeneration != engine.Generation() && !launch.empty()
        && launch.find(kDeepLinkPath) != std::string::npos)
    {
        s_launchLinkGeneration = engine.Generation();
        TryShow();
        return;
    }
    // Rests on the declared order of EEventState: states up to and including Available pass. A
    // state inserted before Available would let the notice open as well.
    if (controller.State() > EEventState::Available || InFirstTimeFlow())
    {
        return;
    }
    const auto& preferences = Platform::Engine::Current().GetPreferences();
    const std::string key = NoticeTimeKey(EventsModuleKey());
    if (!preferences.HasKey(key))
    {
        TryShow();
        return;
    }
    const double last = ParseTimestamp(preferences.GetString(key));
    // With the default of 21600, a notice stored at 100000 is due again once the clock is past
    // 121600. An unreadable stored time counts as 0, which on a wall clock is long past, so the
    // notice is due at once.
    if (Framework::TimeHelper::GetTimestamp() - last > static_cast<double>(_timeBetweenShows))
    {
        TryShow();
    }
}

void SpecialEventNoticePrompt::ShowPopup()
{
    const Engagement::TimedEvents::TimerEventsController* controller = EventsController(EventsModuleKey());
    if (controller == nullptr || controller->CurrentEvent() == nullptr)
    {
        // Its pictures and texts are the event's own: without an event there is nothing to announce.
        Framework::Log::Warn(kLogClass, "No special event to announce: the notice stays closed");
        return;
    }
    // Written when the notice opens and not when its wait begins, so a wait that finds no event at
    // its end does not use up the interval.
    WriteNoticeTime(EventsModuleKey());
    SpecialEventPrompt::ShowPopup();
}

void SpecialEventNoticePrompt::OnDestroy()
{
    _deepLink.Reset();
    SpecialEventPrompt::OnDestroy();
}

void SpecialEventNoticePrompt::Deserialize(const Platform::FieldReader& fields)
{
    SpecialEventPrompt::Deserialize(fields);
    // The upper limit of 3.0e7 seconds is about 347 days. At 0 the notice is due as soon as the
    // clock has moved past the stored time.
    Platform::UI::ReadClamped(fields, "_timeBetweenShows", _timeBetweenShows, 0.0f, 3.0e7f);
}

void SpecialEventEnterPrompt::Check(Engagement::TimedEvents::TimerEventsController& controller)
{
    if (Platform::Engine::Current().GetPreferences().HasKey(NoticeTimeKey(EventsModuleKey())) || InFirstTimeFlow())
    {
        return;
    }
    if (controller.State() == EEventState::Available)
    {
        // Written before the wait, unlike the notice's time: if the scene is left while the wait
        // runs, the entry popup still counts as shown and is not offered again.
        WriteNoticeTime(EventsModuleKey());
        WaitAndShow();
    }
}

SpecialEventEndPrompt::SpecialEventEndPrompt() = default;

// Defined here, where IReward is a complete type. The header only declares it, and the unique_ptr
// member needs the full type to delete what it holds.
SpecialEventEndPrompt::~SpecialEventEndPrompt() = default;

void SpecialEventEndPrompt::KeepRewards(std::unique_ptr<Framework::IReward> rewards)
{
    // The assignment destroys the rewards kept before, so the parts shown for an earlier redeem
    // are valid only until the next one is kept.
    _rewards = std::move(rewards);
}

void SpecialEventEndPrompt::Check(Engagement::TimedEvents::TimerEventsController& controller)
{
    if (controller.State() == EEventState::End)
    {
        WaitAndShow();
        return;
    }
    // The event passed in is not needed, because the popup asks the controller itself when it
    // opens. Resetting first keeps a second end from starting another wait.
    _controllerSubscription = controller.OnEnd().Subscribe([this](Engagement::TimedEvents::TimerEvent*) {
        _controllerSubscription.Reset();
        WaitAndShow();
    });
}

// ---- The popups' common part --------------------------------------------------------------------

Engagement::TimedEvents::TimerEventsController* SpecialEventPopup::Controller() const
{
    return EventsController(_eventsModule);
}

// The body runs once per instance: a popup hidden and shown again keeps its first event's art and
// does not subscribe twice. Without an event key the image and texts stay as the template set
// them, but the fish preview and Fill still run.
void SpecialEventPopup::OnOpen()
{
    if (_filled)
    {
        return;
    }
    _filled = true;
    Engagement::TimedEvents::TimerEventsController* controller = Controller();
    if (controller != nullptr)
    {
        _eventKey = CurrentEventKey(*controller);
    }
    else if (const auto* events = FindEventsModule(_eventsModule))
    {
        // Before the events start the popup dresses as the first of them.
        const Engagement::TimedEvents::TimerEvent* first = events->Settings().FirstEvent();
        _eventKey = first != nullptr ? first->Key() : std::string();
    }
    if (Platform::UI::Image* character = _character.Get(); character != nullptr && !_eventKey.empty())
    {
        character->SetSprite(_eventKey + "BubbleCharacter");
    }
    if (Platform::UI::LocalizedText* title = _title.Get(); title != nullptr && !_eventKey.empty())
    {
        title->SetTerm(_eventKey + "/" + TitleTerm());
    }
    if (Platform::UI::LocalizedText* description = _description.Get(); description != nullptr && !_eventKey.empty())
    {
        description->SetTerm(_eventKey + "/" + DescriptionTerm());
    }
    const Game::SpecialFishesModule* fishes = FindFishesModule(_fishesModule);
    if (Platform::Transform* container = _fishes.Get(); container != nullptr && fishes != nullptr)
    {
        FillFishPreview(*container, _fishTemplate, *fishes, _previewAmount);
    }
    Fill(controller);
}

void SpecialEventPopup::StartTicking(std::function<void()> tick)
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // Cancelling first keeps a second call from leaving two ticks running. The direct call then
    // puts the right text up at once, where the schedule alone would bring it a tenth of a second
    // late.
    scheduler.Cancel(_ticking);
    tick();
    // Real time matches the clock that the countdowns read through Now.
    _ticking = scheduler.Every(kTick, std::move(tick), this, Platform::ETimeKind::Real);
}

void SpecialEventPopup::BeginEvent()
{
    if (!IsVisible())
    {
        return;
    }
    // Looked up at the press, because the controller may not have existed yet when the popup was
    // filled.
    if (Engagement::TimedEvents::TimerEventsController* controller = Controller())
    {
        controller->Begin();
    }
}

void SpecialEventPopup::OnDestroy()
{
    _availableSubscription.Reset();
    _availableEndSubscription.Reset();
    // The popup can be destroyed when no engine is current any more, and then there is no
    // scheduler to ask.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_ticking);
    }
    Popup::OnDestroy();
}

void SpecialEventPopup::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    fields.Read("_eventsModule", _eventsModule);
    fields.Read("_fishesModule", _fishesModule);
    _fishes.Read(fields, "_fishes");
    fields.Read("_fishTemplate", _fishTemplate);
    fields.Read("_previewAmount", _previewAmount);
    _character.Read(fields, "_character");
    _title.Read(fields, "_title");
    _description.Read(fields, "_description");
}

// ---- The notice --------------------------------------------------------------------------------

void SpecialEventNotice::Fill(Engagement::TimedEvents::TimerEventsController* controller)
{
    if (controller == nullptr)
    {
        // Before the events have started the Finish look stands in: the button is disabled and the
        // label keeps its template text. There is nothing to subscribe to and no countdown to run.
        SetButtonState(EEventState::Finish);
        return;
    }
    SetButtonState(controller->State());
    _availableSubscription = controller->OnAvailable().Subscribe(
        [this](Engagement::TimedEvents::TimerEvent*) { SetButtonState(EEventState::Available); });
    _availableEndSubscription = controller->OnAvailableEnd().Subscribe(
        [this](Engagement::TimedEvents::TimerEvent*) { SetButtonState(EEventState::End); });
    StartTicking([this]() { UpdateCooldownText(); });
}

void SpecialEventNotice::SetButtonState(EEventState state)
{
    switch (state)
    {
        // Both states let the player in, so they share one look; the other states differ in their
        // text and leave the button disabled.
        case EEventState::Available:
        case EEventState::Active:
            SetButton(_enterButton.Get(), _buttonText.Get(), true, "SpecialEventNotice_Button_Active");
            break;
        case EEventState::End:
            SetButton(_enterButton.Get(), _buttonText.Get(), false, "SpecialEventNotice_Button_Ended");
            break;
        case EEventState::Cooldown:
            SetButton(_enterButton.Get(), _buttonText.Get(), false, "SpecialEventNotice_Button_Cooldown");
            break;
        case EEventState::Finish:
            SetButton(_enterButton.Get(), _buttonText.Get(), false, {});
            break;
    }
}

void SpecialEventNotice::UpdateCooldownText()
{
    const Engagement::TimedEvents::TimerEventsController* controller = Controller();
    Platform::UI::LocalizedText* text = _buttonText.Get();
    // The tick goes on in the other states and does nothing there, since TIME is filled in for the
    // cooldown text alone.
    if (controller == nullptr || text == nullptr || controller->State() != EEventState::Cooldown)
    {
        return;
    }
    text->SetParameter("TIME", TimeText(controller->CooldownEndTime() - Now()));
}

void SpecialEventNotice::Deserialize(const Platform::FieldReader& fields)
{
    SpecialEventPopup::Deserialize(fields);
    _enterButton.Read(fields, "_enterButton");
    _buttonText.Read(fields, "_buttonText");
}

// ---- The popups with the missions preview ------------------------------------------------------

void SpecialEventPreviewPopup::Fill(Engagement::TimedEvents::TimerEventsController* controller)
{
    // A missing missions module or preview object costs just the preview; the popup's own parts
    // are filled either way.
    if (Engagement::Missions::MissionsModule* missions = FindMissionsModule(_missionsModule);
        missions != nullptr && _preview.Get() != nullptr)
    {
        _preview.Get()->Setup(*missions);
    }
    FillPopup(controller);
}

void SpecialEventPreviewPopup::PlayShowAnimation()
{
    SpecialEventPopup::PlayShowAnimation();
    // The preview moves to its current set after the opening animation, so that the motion is
    // seen. It is looked up again when the delay ends, as it may have gone by then.
    Platform::Engine::Current().GetScheduler().Delay(
        OpenDuration(),
        [this]() {
            if (SpecialEventMissionsPreview* preview = _preview.Get())
            {
                preview->SnapToCurrentElement();
            }
        },
        this);
}

void SpecialEventPreviewPopup::Deserialize(const Platform::FieldReader& fields)
{
    SpecialEventPopup::Deserialize(fields);
    fields.Read("_missionsModule", _missionsModule);
    _preview.Read(fields, "_preview");
}

// ---- The entry popup ---------------------------------------------------------------------------

void SpecialEventEnter::FillPopup(Engagement::TimedEvents::TimerEventsController* controller)
{
    if (controller == nullptr)
    {
        return;
    }
    _availableEndSubscription =
        controller->OnAvailableEnd().Subscribe([this](Engagement::TimedEvents::TimerEvent*) { SetButtonEndedState(); });
    StartTicking([this]() { UpdateTimeLeft(); });
}

void SpecialEventEnter::SetButtonEndedState()
{
    SetButton(_enterButton.Get(), _buttonText.Get(), false, "SpecialEventEnter_GoButton_Finished");
}

void SpecialEventEnter::UpdateTimeLeft()
{
    const Engagement::TimedEvents::TimerEventsController* controller = Controller();
    Platform::UI::Label* text = _timeLeft.Get();
    if (controller == nullptr || text == nullptr)
    {
        return;
    }
    // Checked at each tick, so the label appears when the event begins while the popup is open and
    // goes when it stops running. An end time of 500 read at 440 shows 60 seconds.
    const bool active = controller->State() == EEventState::Active;
    text->GetGameObject().SetActive(active);
    if (active)
    {
        text->SetText(TimeText(controller->ActiveEndTime() - Now()));
    }
}

void SpecialEventEnter::Deserialize(const Platform::FieldReader& fields)
{
    SpecialEventPreviewPopup::Deserialize(fields);
    _timeLeft.Read(fields, "_timeLeft");
    _enterButton.Read(fields, "_enterButton");
    _buttonText.Read(fields, "_buttonText");
}

// ---- The end popup -----------------------------------------------------------------------------

void SpecialEventEnd::TryRedeem()
{
    Engagement::TimedEvents::TimerEventsController* controller = Controller();
    // _redeeming makes a second press harmless: it stays set after a completed redeem and is
    // cleared only when saving fails, so that the player can try again.
    if (!IsVisible() || _redeeming || controller == nullptr || controller->State() != EEventState::End)
    {
        return;
    }
    _redeeming = true;
    Game::SpecialFishesModule* main = FindFishesModule(_mainFishesModule);
    Game::SpecialFishesModule* won = FindFishesModule(_fishesModule);
    Game::SpecialFishesController* fishes = main != nullptr ? main->Controller() : nullptr;
    std::vector<std::unique_ptr<Framework::IReward>> parts;
    if (fishes != nullptr && won != nullptr)
    {
        for (Game::SpecialFishModel* fish : fishes->ImportFishesFrom(*won))
        {
            parts.push_back(std::make_unique<Game::SpecialFishReward>(main, fish, nullptr));
        }
    }
    else
    {
        Framework::Log::Error(
            kLogClass, "The fishes won in the event cannot be moved: a special-fishes module is missing");
    }
    // The fishes are owned and on disk before the event is finished: a kill in between finds the
    // event still waiting for its redeem, which then imports nothing twice.
    std::shared_ptr<Framework::IRewardController> shown;
    // With no parts there is nothing to take, save or show, and the event is finished directly.
    if (!parts.empty())
    {
        auto rewards = std::make_unique<Framework::MultipleRewards>(std::move(parts));
        shown = rewards->GetController();
        // Taken before the save below, so that what is written to disk already includes the
        // fishes.
        shown->Take();
        if (Game::SpecialFishesPersistenceManager* persistence = main->Persistence())
        {
            // Leaving here keeps Finish from being called, so the event is not closed over fishes
            // that never reached the disk.
            if (!persistence->Save())
            {
                Framework::Log::Error(kLogClass, "The redeemed fishes could not be saved; the event stays to redeem");
                _redeeming = false;
                return;
            }
        }
        // The reward popup shows the parts of the rewards: they live with the view's prompt.
        SpecialEventEndPrompt* prompt = FindPrompt();
        if (prompt != nullptr)
        {
            prompt->KeepRewards(std::move(rewards));
        }
        else
        {
            // Without a prompt to own them the rewards are destroyed at the end of this block, so
            // their controller is dropped too and no popup shows parts that are gone.
            shown.reset();
        }
    }
    controller->Finish();
    Game::GameStateManager::CountSpecialEventRedeemed();
    if (shown)
    {
        if (Store::RewardView* rewardView = Store::RewardView::Find())
        {
            rewardView->Show(shown);
        }
    }
    s_onRedeem.Raise();
    Hide();
}

SpecialEventEndPrompt* SpecialEventEnd::FindPrompt() const
{
    // The search starts at the parent, so the popup has to sit somewhere below the object that
    // carries the end prompt; a prompt on the popup's own object is not found.
    for (const Platform::Transform* at = GetGameObject().GetTransform().Parent(); at != nullptr; at = at->Parent())
    {
        if (auto* prompt = at->GetGameObject().GetComponent<SpecialEventEndPrompt>())
        {
            return prompt;
        }
    }
    return nullptr;
}

void SpecialEventEnd::Deserialize(const Platform::FieldReader& fields)
{
    SpecialEventPreviewPopup::Deserialize(fields);
    fields.Read("_mainFishesModule", _mainFishesModule);
}

} // namespace Screens::SpecialEvent
