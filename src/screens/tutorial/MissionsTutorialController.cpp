/*
 * Points the player at mission buttons, once to open a mission and again when it is completed, and
 * closes with a story when no further mission belongs to the tutorial. Listen feeds buttons to
 * OnButton, which picks the start hint or the end hint by the mission's state; both go through
 * ShowHint, which waits for the mission popup to open. After the end hint, PopupHidden decides
 * between the closing story, a repeat of the hint and waiting for the next button. The current
 * button is shared by all these steps, and each reads its mission afresh.
 */
#include "screens/tutorial/MissionsTutorialController.h"

#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsProvider.h"
#include "framework/log/Log.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/tutorials/TutorialModules.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "screens/rewards/MissionButton.h"
#include "screens/tutorial/TutorialView.h"

namespace Screens::Tutorial {

namespace {

constexpr Platform::Vector3 kHandOffset{0.1f, -0.1f, 0.0f};
constexpr float kHandRotation = 45.0f;
constexpr Platform::Vector3 kHandScale{0.7f, 0.7f, 0.0f};

} // namespace

const Game::Tutorials::MissionsTutorialSettings* MissionsTutorialController::Settings() const
{
    auto* module = dynamic_cast<Game::Tutorials::MissionsTutorialModule*>(Module());
    return module != nullptr ? &module->Settings() : nullptr;
}

Game::ScreenView* MissionsTutorialController::MissionView() const
{
    return Game::ScreenView::Find(_missionView);
}

void MissionsTutorialController::Start()
{
    AfterLoad([this]() { WaitForModule(); });
}

void MissionsTutorialController::Begin()
{
    // Once the screen that covers the HUD has gone, without a second look: the mission buttons
    // wait for the same screen.
    if (_freeScreen.WaitUnlessFree([this]() { Listen(); }))
    {
        Listen();
    }
}

// Buttons come from two sources: the creation event for those still to come, and a pass over the
// current missions for those already there. Without a side panel or controller only the event
// remains.
void MissionsTutorialController::Listen()
{
    SetTutorialActive(true);
    _buttonCreate =
        Rewards::MissionButton::OnCreate().Subscribe([this](Rewards::MissionButton& button) { OnButton(button); });
    // A button that had already appeared (the tutorial waited for a screen) is taken as well.
    auto* panel = Platform::Engine::Current().FindObjectOfType<Rewards::MissionsSidePanelLink>();
    auto* missions = _missionsModule.Get();
    Engagement::Missions::MissionsController* controller = missions != nullptr ? missions->Controller() : nullptr;
    if (panel == nullptr || controller == nullptr)
    {
        return;
    }
    for (const auto& mission : controller->CurrentMissions())
    {
        Rewards::MissionButton* button = mission != nullptr ? panel->ButtonOf(*mission) : nullptr;
        // Stops at the first button OnButton accepts. One it turns down leaves the current button
        // null, so the pass goes on to the next mission.
        if (_currentMissionButton.Get() != nullptr || _ended)
        {
            break;
        }
        if (button != nullptr && button->State() != Rewards::MissionButton::EState::Appearing
            && button->State() != Rewards::MissionButton::EState::Free)
        {
            OnButton(*button);
        }
    }
}

void MissionsTutorialController::OnButton(Rewards::MissionButton& button)
{
    const Game::Tutorials::MissionsTutorialSettings* settings = Settings();
    Engagement::Missions::Mission* mission = button.CurrentMission();
    // The mission's index picks its story, so it must lie within the list: with three stories,
    // indices 0 to 2 are accepted and 3 is ignored. EndHint repeats this test.
    if (_ended || settings == nullptr || mission == nullptr || mission->Index() < 0
        || static_cast<size_t>(mission->Index()) >= settings->MissionStories().size())
    {
        return;
    }
    // A popup wait left from the previous mission's end hint is dropped, or its closing would be
    // judged against the new button.
    _popupHide.Reset();
    _currentMissionButton = &button;
    // A mission already done when its button arrives skips the start hint.
    if (mission->Completed())
    {
        WaitForOverlay();
    }
    else
    {
        StartHint();
    }
}

// Shared by both hints. It takes the camera, overlay, lifted button and hand, and gives them all
// back when the popup shows, before `onOpened` runs. With no button or popup it returns before
// touching any of them, and `onOpened` never runs.
void MissionsTutorialController::ShowHint(const std::string& term, std::function<void()> onOpened)
{
    Rewards::MissionButton* button = _currentMissionButton.Get();
    Game::ScreenView* popup = MissionView();
    if (button == nullptr || popup == nullptr)
    {
        Framework::Log::Error("MissionsTutorialController", "No mission button or mission popup to point at");
        return;
    }
    View()->SetCameraLocked(true);
    // Open screens are closed before the subscription below, so the popup showing that ends the
    // hint is one that follows it.
    Game::ViewManager::HideAll();
    View()->ShowAction(term, true);
    if (Platform::RectTransform* rect = button->GetGameObject().GetTransform().AsRect())
    {
        View()->ShowRectTransform(*rect, 0);
    }
    View()->ShowUiHand(button->GetGameObject().GetTransform(), kHandOffset, kHandRotation, kHandScale);
    _popupShow = popup->OnShow().Subscribe([this, onOpened = std::move(onOpened)]() {
        // A local copy, since resetting the subscription may destroy this closure together with
        // its `onOpened`.
        auto keep = onOpened;
        _popupShow.Reset();
        // The button may have gone while the hint was up; the hand, text and camera are released
        // all the same.
        if (Rewards::MissionButton* shown = _currentMissionButton.Get())
        {
            if (Platform::RectTransform* rect = shown->GetGameObject().GetTransform().AsRect())
            {
                View()->HideRectTransform(*rect);
            }
        }
        View()->HideUiHand();
        View()->HideAction();
        View()->Hide();
        View()->SetCameraLocked(false);
        keep();
    });
}

void MissionsTutorialController::StartHint()
{
    Rewards::MissionButton* button = _currentMissionButton.Get();
    const Game::Tutorials::MissionsTutorialSettings* settings = Settings();
    Engagement::Missions::Mission* mission = button != nullptr ? button->CurrentMission() : nullptr;
    if (mission == nullptr || settings == nullptr)
    {
        return;
    }
    // Indexed without a range check: OnButton, the caller, has just made it for this same mission.
    const Game::Tutorials::MissionStory& story = settings->MissionStories()[static_cast<size_t>(mission->Index())];
    ShowHint(story.startMissionActionTextKey, [this]() {
        Rewards::MissionButton* shown = _currentMissionButton.Get();
        Engagement::Missions::Mission* current = shown != nullptr ? shown->CurrentMission() : nullptr;
        if (current == nullptr)
        {
            return;
        }
        // The mission can finish while the hint is still up. Its completion event would then be
        // past, so the state is tested before subscribing.
        if (current->Completed())
        {
            WaitForOverlay();
            return;
        }
        _missionComplete = current->OnComplete().Subscribe([this](Engagement::Missions::Mission&) {
            _missionComplete.Reset();
            WaitForOverlay();
        });
    });
}

// Leads to EndHint at once or after the overlay's next hide. It is used after a completion and
// also when the reward was left untaken.
void MissionsTutorialController::WaitForOverlay()
{
    // Another tutorial on the overlay finishes first.
    if (!View()->IsVisible())
    {
        EndHint();
        return;
    }
    _overlayHide = View()->OnHide().Subscribe([this]() {
        _overlayHide.Reset();
        EndHint();
    });
}

void MissionsTutorialController::EndHint()
{
    Rewards::MissionButton* button = _currentMissionButton.Get();
    const Game::Tutorials::MissionsTutorialSettings* settings = Settings();
    Engagement::Missions::Mission* mission = button != nullptr ? button->CurrentMission() : nullptr;
    // Time may have passed since OnButton made this test, and the button may carry another mission
    // by now, so it is made again before indexing.
    if (mission == nullptr || settings == nullptr || mission->Index() < 0
        || static_cast<size_t>(mission->Index()) >= settings->MissionStories().size())
    {
        return;
    }
    const Game::Tutorials::MissionStory& story = settings->MissionStories()[static_cast<size_t>(mission->Index())];
    ShowHint(story.endMissionActionTextKey, [this]() {
        if (Game::ScreenView* popup = MissionView())
        {
            // The popup has just opened, so the decision is left until it closes; only then can it
            // be told whether the reward was taken.
            _popupHide = popup->OnHide().Subscribe([this]() {
                _popupHide.Reset();
                PopupHidden();
            });
        }
    });
}

// Has three outcomes: the closing story, the end hint again, or nothing. In the last case the
// creation subscription from Listen is still in place and brings the next button to OnButton.
void MissionsTutorialController::PopupHidden()
{
    const Game::Tutorials::MissionsTutorialSettings* settings = Settings();
    auto* missions = _missionsModule.Get();
    Engagement::Missions::MissionsController* controller = missions != nullptr ? missions->Controller() : nullptr;
    if (settings == nullptr || controller == nullptr)
    {
        return;
    }
    // The next mission the current set hands out. A player with no set left, or a set that
    // names none, is past the tutorial's missions: that ends it rather than leaving the
    // tutorial-active flag set for good.
    const Engagement::Missions::MissionsProvider* set = controller->CurrentMissionsSet();
    const std::optional<std::vector<int32_t>> indices = set != nullptr ? set->MissionsIndices() : std::nullopt;
    const bool noneLeft = !indices.has_value() || indices->empty();
    // `noneLeft` has to be tested first: front() may be read only when the list exists and is not
    // empty.
    if (noneLeft || static_cast<int64_t>(settings->MissionStories().size()) < indices->front())
    {
        View()->SetCameraLocked(true);
        View()->ShowStory(
            settings->EndMissionsStoryTexts(), [this]() { End(); }, true);
        return;
    }
    Rewards::MissionButton* button = _currentMissionButton.Get();
    Engagement::Missions::Mission* mission = button != nullptr ? button->CurrentMission() : nullptr;
    if (mission != nullptr && mission->Completed())
    {
        // Closed without taking the reward: the end hint again.
        WaitForOverlay();
    }
}

// Runs when the closing story ends, and gives back the overlay, the camera and the tutorial-active
// flag, which has been up since Listen.
void MissionsTutorialController::End()
{
    // Set before the clean-up, so a button that still arrives is turned away by OnButton.
    _ended = true;
    _buttonCreate.Reset();
    View()->HideStory();
    View()->Hide();
    View()->Clean();
    View()->SetCameraLocked(false);
    SetTutorialActive(false);
    Complete();
}

// Drops the waits for the free screen, new buttons, the overlay, the popup and the mission's
// completion; the callbacks behind them use `this`.
void MissionsTutorialController::Unsubscribe()
{
    _freeScreen.Cancel();
    _buttonCreate.Reset();
    _overlayHide.Reset();
    _popupShow.Reset();
    _popupHide.Reset();
    _missionComplete.Reset();
}

void MissionsTutorialController::Deserialize(const Platform::FieldReader& fields)
{
    TutorialController::Deserialize(fields);
    Engagement::Missions::MissionsModule* missions = nullptr;
    // The module reference is replaced only when the asset was read.
    if (fields.ReadAsset("_missionsModule", missions))
    {
        _missionsModule = missions;
    }
    fields.Read("_missionView", _missionView);
}

} // namespace Screens::Tutorial
