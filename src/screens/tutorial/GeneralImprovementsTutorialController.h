#pragma once

#include "platform/time/Scheduler.h"
#include "screens/tutorial/FreeScreenWait.h"
#include "screens/tutorial/TutorialController.h"

#include <string>
#include <vector>

namespace Game::Tutorials {
class GeneralImprovementsTutorialSettings;
}

namespace Economy::Improvements {
class GeneralImprovementsModule;
}

namespace Game {
class CurrencyView;
class ScreenView;
} // namespace Game

namespace Screens::Progress {
class BasicFishPanel;
}

namespace Screens::Tutorial {

/// Leads the player into the fishes tab the first time a fish improvement is affordable: a hand
/// on the Menu button (which now opens on the fishes tab), the keeper's story inside the tab, then
/// a hand on the first fish's buy button until an improvement is bought (steps 34 to 37). Until
/// it begins the tab is switched off, in the menu and in the tab itself; it waits while a screen
/// is open and looks at the coins again once it has closed. Fields: "_generalImprovementsModule"
/// (module asset), "_fishesTab" (the menu's tab, "Fishes"), "_fishesView" (the tab's template,
/// "Fishes"), "_hideComponents" (names of HUD objects hidden while the tab is explained), and the
/// base's. Main thread only.
class GeneralImprovementsTutorialController final : public TutorialController
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void Begin() override;
    void Unsubscribe() override;

private:
    const Game::Tutorials::GeneralImprovementsTutorialSettings* Settings() const;
    Game::ScreenView* FishesScreenView() const;
    /// The cost of the first improvement on offer, or a negative value when none is.
    double FirstCost() const;
    void SetTabEnabled(bool enabled) const;
    void WaitForMoney();
    void WaitForScreen();
    void BeginTutorial();
    void FishesShown();
    void StoryEnded();
    void Purchased();

    Platform::Ref<Economy::Improvements::GeneralImprovementsModule> _generalImprovementsModule;
    std::string _fishesTab = "Fishes";
    std::string _fishesView = "Fishes";
    std::vector<std::string> _hideComponents;
    HiddenObjects _hidden;
    Platform::Ref<Game::CurrencyView> _purchaseCurrencyView;
    Platform::Ref<Progress::BasicFishPanel> _improve0Panel;
    FreeScreenWait _freeScreen;
    Platform::ScheduleHandle _counterRetry;
    int _counterTries = 0;
    Platform::Subscription _currencyChange;
    Platform::Subscription _fishesShow;
    Platform::Subscription _purchase;
};

} // namespace Screens::Tutorial
