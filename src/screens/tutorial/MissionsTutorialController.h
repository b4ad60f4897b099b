#pragma once

#include "screens/tutorial/FreeScreenWait.h"
#include "screens/tutorial/TutorialController.h"

#include <string>

namespace Game::Tutorials {
class MissionsTutorialSettings;
}

namespace Engagement::Missions {
class Mission;
class MissionsModule;
} // namespace Engagement::Missions

namespace Game {
class ScreenView;
}

namespace Screens::Rewards {
class MissionButton;
}

namespace Screens::Tutorial {

/// Goes with the first missions: for each mission that has a story in the settings (by its
/// index), once its button is on the HUD, a hand points at the button while the mission is open
/// ("start" text) and again once it is done ("end" text); each hint goes as soon as the player
/// opens the mission popup. After the reward of the last of those missions has been taken, the
/// keeper tells the end story. The game's tutorial-active flag stays set from the first hint to
/// the end story. Fields: "_missionsModule" (module asset), "_missionView" (the mission popup's
/// template, "MissionPopup"), and the base's. Main thread only.
class MissionsTutorialController final : public TutorialController
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    /// The button whose mission is being explained, or null.
    Rewards::MissionButton* CurrentMissionButton() const { return _currentMissionButton.Get(); }

protected:
    void Start() override;
    void Begin() override;
    void Unsubscribe() override;

private:
    const Game::Tutorials::MissionsTutorialSettings* Settings() const;
    Game::ScreenView* MissionView() const;
    void Listen();
    void OnButton(Rewards::MissionButton& button);
    /// Points at the current button with the term; `onOpened` runs when the popup shows.
    void ShowHint(const std::string& term, std::function<void()> onOpened);
    void StartHint();
    void WaitForOverlay();
    void EndHint();
    void PopupHidden();
    void End();

    Platform::Ref<Engagement::Missions::MissionsModule> _missionsModule;
    std::string _missionView = "MissionPopup";
    Platform::Ref<Rewards::MissionButton> _currentMissionButton;
    FreeScreenWait _freeScreen;
    Platform::Subscription _buttonCreate;
    Platform::Subscription _overlayHide;
    Platform::Subscription _popupShow;
    Platform::Subscription _popupHide;
    Platform::Subscription _missionComplete;
    bool _ended = false;
};

} // namespace Screens::Tutorial
