/*
 * Runs the HUD's mission buttons and the column that hands them out. The column waits for the
 * missions module, looks for a free button for each current or new mission, and frees it when the
 * mission is paid or dropped. A button stays at zero scale until the HUD is uncovered, then takes
 * its state from the mission: completed, new or viewed; the mission's view and complete events
 * move it on from there. A null mission pointer marks a free button, so tweens and subscriptions
 * must be stopped before that pointer changes.
 */
#include "screens/rewards/MissionButton.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/blocks/ICondition.h"
#include "framework/log/Log.h"
#include "game/scene/screens/IOfflineRewardView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/rewards/MissionScreen.h"
#include "screens/tutorial/TutorialView.h"

#include <algorithm>

namespace Screens::Rewards {

namespace {
constexpr std::string_view kLogClass = "MissionButton";

template <typename T>
void SetShown(T* component, bool shown)
{
    if (component != nullptr)
    {
        component->GetGameObject().SetActive(shown);
    }
}
} // namespace

MissionButton::~MissionButton() = default;

void MissionButton::Show(Engagement::Missions::Mission& mission)
{
    // Everything tied to the previous mission is stopped before the pointer changes; a late fold
    // or event would otherwise act on the new mission.
    StopBubble();
    _routine.Kill();
    _coverHidden.Reset();
    _missionView.Reset();
    _missionComplete.Reset();
    _mission = &mission;
    _state = EState::Appearing;
    if (const Engagement::Missions::MissionModel* model = mission.Model())
    {
        if (Platform::UI::Image* character = _characterImage.Get())
        {
            model->SetCharacterIcon(*character);
        }
    }
    const Framework::IConditionController* condition = mission.CompleteConditionController();
    if (Platform::UI::Image* icon = _missionIconImage.Get(); icon != nullptr && condition != nullptr)
    {
        condition->SetMissionIcon(*icon);
    }
    SetShown(_bubblePanel.Get(), false);
    SetShown(_missionEffect.Get(), false);
    // Zero scale keeps the activated button invisible while it waits; x and y grow back only in
    // CheckCovered.
    GetGameObject().GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    GetGameObject().SetActive(true);
    Appear();
}

// Starts the delay before the cover check. It also serves as the retry after a cover has gone, so
// each retry waits kAppearDelay (0.5 s) again, and a popup opened in that gap is noticed too.
void MissionButton::Appear()
{
    _routine.Kill();
    _routine = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _routine.AppendInterval(kAppearDelay).AppendCallback([this]() { CheckCovered(); });
}

void MissionButton::WaitFor(Platform::Sink<> hidden)
{
    _coverHidden = hidden.Subscribe([this]() {
        // One wait answers one hide: without the reset, later hides of the same cover would
        // restart the appearance of a button already shown.
        _coverHidden.Reset();
        Appear();
    });
}

// Looks for a cover in turn: the first current screen, the offline-earnings popup, the tutorial.
// The first one found is waited for and the whole check runs again after it hides, so the button
// passes only when none of the three is there. At the earliest a button is full size 0.5 + 0.2 =
// 0.7 s after Show.
void MissionButton::CheckCovered()
{
    const std::vector<Game::ScreenBehaviour*>& screens = Game::ViewManager::CurrentScreens();
    if (!screens.empty() && screens.front() != nullptr)
    {
        WaitFor(screens.front()->OnHide());
        return;
    }
    if (Game::IOfflineRewardView* offline = Game::IOfflineRewardView::Current();
        offline != nullptr && offline->WillBeShow())
    {
        WaitFor(offline->OnPopupHidden());
        return;
    }
    if (Tutorial::TutorialView* tutorial = Tutorial::TutorialView::Current();
        tutorial != nullptr && tutorial->IsVisible())
    {
        WaitFor(tutorial->OnHide());
        return;
    }
    _routine = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _routine.Append(Platform::Tween::DoScale(GetGameObject().GetTransform(), 1.0f, kAppearDuration)
                        .SetEase(Platform::Tween::EEase::OutBack));
    // The state is read only when the button has grown, so a view or completion that happened
    // while it waited is picked up here, not missed for want of a subscription.
    _routine.AppendCallback([this]() {
        if (_mission == nullptr)
        {
            return;
        }
        // Completed is told first: a mission done before a restart announces its reward.
        if (_mission->Completed())
        {
            EnterCompleted();
        }
        else if (!_mission->Viewed())
        {
            EnterNew();
        }
        else
        {
            EnterViewed();
            _missionComplete =
                _mission->OnComplete().Subscribe([this](Engagement::Missions::Mission&) { EnterCompleted(); });
        }
    });
    // Reached only past the cover checks, so a waiting button is not announced. Listeners are
    // called with the state still Appearing.
    s_onCreate.Raise(*this);
}

// Fills the bubble's label for the given term. It has to run before Unfold, which measures this
// label to choose the bubble's width.
void MissionButton::SetBubbleTexts(const char* term)
{
    Platform::UI::LocalizedText* text = _descriptionText.Get();
    if (text == nullptr || _mission == nullptr)
    {
        return;
    }
    text->SetParameter("MISSION_DESCRIPTION", MissionDescriptionText(_mission->CompleteConditionController()));
    const Engagement::Missions::MissionModel* model = _mission->Model();
    const MissionRewardText reward = RewardTextOf(model != nullptr ? model->Reward() : nullptr);
    text->SetParameter("REWARD", reward.value);
    text->SetParameter("REWARD_COLOR", reward.color.empty() ? std::string("2B4C6F") : reward.color);
    text->SetTerm(term);
}

void MissionButton::FollowMission()
{
    if (_mission == nullptr)
    {
        return;
    }
    // Seeing a new mission ends its bubble at once. The completion subscription is left in place,
    // so the viewed button can still turn to completed.
    _missionView = _mission->OnView().Subscribe([this](Engagement::Missions::Mission&) {
        _missionView.Reset();
        StopBubble();
        EnterViewed();
    });
    _missionComplete = _mission->OnComplete().Subscribe([this](Engagement::Missions::Mission&) {
        StopBubble();
        EnterCompleted();
    });
}

void MissionButton::EnterNew()
{
    _state = EState::New;
    SetBubbleTexts("Mission_Bubble");
    SetShown(_missionEffect.Get(), false);
    SetShown(_completedIcon.Get(), false);
    SetShown(_missionCompletedImage.Get(), false);
    SetShown(_missionIconImage.Get(), true);
    Unfold(false);
    FollowMission();
}

void MissionButton::EnterCompleted()
{
    _state = EState::Completed;
    // The view handler of the new state would drop the button to Viewed; a completed mission needs
    // the other one set below, which keeps the mark.
    _missionView.Reset();
    _missionComplete.Reset();
    SetBubbleTexts("Mission_Notice");
    SetShown(_missionEffect.Get(), true);
    SetShown(_completedIcon.Get(), false);
    SetShown(_missionIconImage.Get(), false);
    SetShown(_missionCompletedImage.Get(), true);
    Unfold(true);
    if (_mission != nullptr)
    {
        _missionView = _mission->OnView().Subscribe([this](Engagement::Missions::Mission&) {
            // Seen in its popup: the bubble folds at once and the mark stays until it is paid.
            _missionView.Reset();
            StopBubble();
            Fold(true);
        });
    }
}

// Shows the plain icon without a bubble. It stops no tweens: a caller coming from an open bubble
// calls StopBubble first, or the pending fold would still run on the hidden panel.
void MissionButton::EnterViewed()
{
    _state = EState::Viewed;
    SetShown(_missionEffect.Get(), false);
    SetShown(_bubblePanel.Get(), false);
    SetShown(_completedIcon.Get(), false);
    SetShown(_missionIconImage.Get(), true);
    SetShown(_missionCompletedImage.Get(), false);
    _unfolded = false;
}

// Opens the bubble from nothing to the size of its text and schedules its fold. Opening and
// countdown start together: it grows for 0.15 s, stands open until 5.0 s, then takes 0.15 s to
// fold. completedFold is only carried along to Fold, where it picks what is left on show.
void MissionButton::Unfold(bool completedFold)
{
    Platform::RectTransform* bubble = dynamic_cast<Platform::RectTransform*>(_bubblePanel.Get());
    if (bubble == nullptr)
    {
        return;
    }
    bubble->SetSizeDelta({0.0f, 0.0f});
    bubble->GetGameObject().SetActive(true);
    SetShown(_foldedPanel.Get(), false);
    SetShown(_unfoldedPanel.Get(), true);
    float width = kFoldedSize.x;
    if (Platform::UI::LocalizedText* text = _descriptionText.Get())
    {
        Platform::Vector2 preferred;
        if (const auto* label = text->GetGameObject().GetComponent<Platform::UI::Label>();
            label != nullptr && label->PreferredSize(preferred))
        {
            // The text's preferred width plus padding: a text 238 wide gives 238 + 162 = 400.
            // Without a measurable label the bubble keeps the folded width of 90.
            width = preferred.x + kBubblePadding;
        }
    }
    _unfolded = true;
    _bubbleTween = Platform::Tween::DoSizeDelta(*bubble, {width, kBubbleHeight}, kBubbleDuration);
    _fold.Kill();
    _fold = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _fold.AppendInterval(kTooltipDuration).AppendCallback([this, completedFold]() { Fold(completedFold); });
}

// Shrinks the bubble to kFoldedSize. The unfolded content stays visible until the shrink ends and
// only then gives way, to the completed mark or the folded panel.
void MissionButton::Fold(bool completedFold)
{
    Platform::RectTransform* bubble = dynamic_cast<Platform::RectTransform*>(_bubblePanel.Get());
    if (bubble == nullptr)
    {
        return;
    }
    _unfolded = false;
    _bubbleTween.Kill();
    _bubbleTween =
        Platform::Tween::DoSizeDelta(*bubble, kFoldedSize, kBubbleDuration).OnComplete([this, completedFold]() {
            SetShown(_unfoldedPanel.Get(), false);
            if (completedFold)
            {
                SetShown(_completedIcon.Get(), true);
            }
            else
            {
                SetShown(_foldedPanel.Get(), true);
            }
        });
}

// Cancels the motion and the countdown but leaves the panels and _unfolded as they are, so the
// look that follows is up to the caller.
void MissionButton::StopBubble()
{
    _bubbleTween.Kill();
    _fold.Kill();
}

void MissionButton::Hide()
{
    StopBubble();
    _routine.Kill();
    _coverHidden.Reset();
    _missionView.Reset();
    _missionComplete.Reset();
    // This is what makes the button free: AddButton and Start take a null mission as unused.
    _mission = nullptr;
    _state = EState::Free;
    _unfolded = false;
    GetGameObject().SetActive(false);
}

void MissionButton::ShowMissionInfo()
{
    if (_mission != nullptr && _state != EState::Appearing)
    {
        MissionScreen::ShowMission(*_mission);
    }
}

void MissionButton::OnDestroy()
{
    // The tween callbacks and subscriptions capture this, so none may outlive the component.
    StopBubble();
    _routine.Kill();
    _coverHidden.Reset();
    _missionView.Reset();
    _missionComplete.Reset();
}

void MissionButton::Deserialize(const Platform::FieldReader& fields)
{
    _completedIcon.Read(fields, "_completedIcon");
    _characterImage.Read(fields, "_characterImage");
    _bubblePanel.Read(fields, "_bubblePanel");
    _unfoldedPanel.Read(fields, "_unfoldedPanel");
    _foldedPanel.Read(fields, "_foldedPanel");
    _missionEffect.Read(fields, "_missionEffect");
    _missionIconImage.Read(fields, "_missionIconImage");
    _missionCompletedImage.Read(fields, "_missionCompletedImage");
    _descriptionText.Read(fields, "_descriptionText");
}

MissionsSidePanelLink::~MissionsSidePanelLink() = default;

void MissionsSidePanelLink::Start()
{
    for (const auto& link : _missionButtons)
    {
        if (MissionButton* button = link.Get(); button != nullptr && button->CurrentMission() == nullptr)
        {
            button->GetGameObject().SetActive(false);
        }
    }
    Engagement::Missions::MissionsModule* module = _missionsModule.Get();
    if (module == nullptr)
    {
        return;
    }
    // The controller is asked for only once the module is initialised; if that is still to come,
    // Init runs from a one-shot subscription.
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

void MissionsSidePanelLink::Init()
{
    Engagement::Missions::MissionsModule* module = _missionsModule.Get();
    Engagement::Missions::MissionsController* missions = module != nullptr ? module->Controller() : nullptr;
    if (missions == nullptr)
    {
        return;
    }
    for (const auto& mission : missions->CurrentMissions())
    {
        if (mission != nullptr)
        {
            AddButton(*mission);
        }
    }
    _missionCreate = missions->OnMissionCreate().Subscribe(
        [this](Engagement::Missions::Mission& mission, Engagement::Missions::MissionModel*, double) {
            AddButton(mission);
        });
    // Missions dropped without a reward (every set done) let go of their buttons too.
    _setChange = missions->OnMissionProviderChange().Subscribe(
        [this](Engagement::Missions::MissionsProvider*) { PruneMissions(); });
    _missionTaken = missions->OnTakeMissionReward().Subscribe(
        [this](Engagement::Missions::Mission& mission, Framework::IRewardController*) {
            MissionButton* button = ButtonOf(mission);
            if (button == nullptr)
            {
                Framework::Log::Warn(kLogClass, "Mission button not found");
                return;
            }
            button->Hide();
        });
}

void MissionsSidePanelLink::AddButton(Engagement::Missions::Mission& mission)
{
    // One button per mission: a second announcement of the same mission changes nothing.
    if (ButtonOf(mission) != nullptr)
    {
        return;
    }
    // The first free link in list order is taken, but the place in the column comes from the
    // sibling index: with 4 links the button moves to index 3.
    for (const auto& link : _missionButtons)
    {
        MissionButton* button = link.Get();
        if (button != nullptr && button->CurrentMission() == nullptr)
        {
            // The newest mission goes to the end of the column.
            button->GetGameObject().GetTransform().SetSiblingIndex(static_cast<int>(_missionButtons.size()) - 1);
            button->Show(mission);
            return;
        }
    }
    Framework::Log::Warn(kLogClass, "There is more missions than missions buttons");
}

// Frees the buttons whose mission is no longer in the controller's current list. Without a
// controller no mission counts as current, so every button in use is freed. Missions are matched
// by address alone, so the one shown is not read here.
void MissionsSidePanelLink::PruneMissions()
{
    Engagement::Missions::MissionsModule* module = _missionsModule.Get();
    const Engagement::Missions::MissionsController* missions = module != nullptr ? module->Controller() : nullptr;
    for (const auto& link : _missionButtons)
    {
        MissionButton* button = link.Get();
        const Engagement::Missions::Mission* shown = button != nullptr ? button->CurrentMission() : nullptr;
        if (shown == nullptr)
        {
            continue;
        }
        const bool current = missions != nullptr
            && std::any_of(missions->CurrentMissions().begin(),
                           missions->CurrentMissions().end(),
                           [shown](const auto& mission) { return mission.get() == shown; });
        if (!current)
        {
            button->Hide();
        }
    }
}

MissionButton* MissionsSidePanelLink::ButtonOf(const Engagement::Missions::Mission& mission) const
{
    for (const auto& link : _missionButtons)
    {
        if (MissionButton* button = link.Get(); button != nullptr && button->CurrentMission() == &mission)
        {
            return button;
        }
    }
    return nullptr;
}

void MissionsSidePanelLink::OnDestroy()
{
    _initialize.Reset();
    _missionCreate.Reset();
    _missionTaken.Reset();
    _setChange.Reset();
}

void MissionsSidePanelLink::Deserialize(const Platform::FieldReader& fields)
{
    Engagement::Missions::MissionsModule* module = nullptr;
    // With no module set, Start hides the unused buttons and stops there.
    if (fields.Has("_missionsModule") && fields.ReadAsset("_missionsModule", module))
    {
        _missionsModule = module;
    }
    Game::ReadComponentLinks(fields, "_missionButtons", _missionButtons);
}

} // namespace Screens::Rewards
