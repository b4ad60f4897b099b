/*
 * Runs the upgrade lesson as a chain of waits: enough currency for the upgrade, an initialised
 * tower, an opened panel on floor 0, then a level change to 2 or more. Each wait is a member
 * subscription whose callback drops it and goes on, and `Point` checks its conditions from the top
 * each time it is entered. `Upgraded` takes the pointing down and shows the story, whose end
 * callback frees the camera, cleans the overlay and completes the tutorial. `_upgraded` shuts out
 * late callbacks once that has begun.
 */
#include "screens/tutorial/UpgradeGeneratorTutorialController.h"

#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsModule.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "game/state/GameStateManager.h"
#include "game/tutorials/TutorialModules.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/tutorial/TutorialView.h"

namespace Screens::Tutorial {

void UpgradeGeneratorTutorialController::Begin()
{
    Economy::Generators::Generator* first = FirstGenerator();
    Game::CurrencyView* counter =
        Generators() != nullptr ? Game::CurrencyView::Of(Generators()->PurchaseCurrency()) : nullptr;
    if (first == nullptr)
    {
        return;
    }
    _generatorPurchaseCurrency = counter;
    auto listenToLevels = [this]() {
        if (Economy::Generators::Generator* generator = FirstGenerator())
        {
            _levelChange = generator->OnLevelChange().Subscribe([this](uint32_t level) { OnLevelChange(level); });
        }
    };
    // Without a counter the price cannot be checked, so this wait is skipped as if the upgrade
    // were affordable.
    if (counter != nullptr && !counter->CanSpend(first->UpgradeCost()))
    {
        _currencyChange = counter->OnCurrencyChange().Subscribe([this, listenToLevels]() {
            Game::CurrencyView* view = _generatorPurchaseCurrency.Get();
            Economy::Generators::Generator* generator = FirstGenerator();
            if (view == nullptr || generator == nullptr || !view->CanSpend(generator->UpgradeCost()))
            {
                return;
            }
            _currencyChange.Reset();
            listenToLevels();
            Point();
        });
        return;
    }
    // Listening starts before the level test: at level 0 nothing is pointed at yet, and the change
    // to level 1 reaches `Point` through `OnLevelChange`.
    listenToLevels();
    if (first->Level() > 0)
    {
        Point();
    }
}

void UpgradeGeneratorTutorialController::Point()
{
    // Currency, tower, floor and level callbacks can all lead here, so the overlay must not be
    // raised again after the upgrade.
    if (_upgraded)
    {
        return;
    }
    Game::GeneratorsView* tower = Tower();
    if (tower == nullptr)
    {
        return;
    }
    if (!tower->IsInitialized())
    {
        _towerInitialize = tower->OnInitialize().Subscribe([this]() {
            _towerInitialize.Reset();
            Point();
        });
        return;
    }
    _towerInitialize.Reset();
    Game::GeneratorPanel* floor = tower->Floor(0);
    if (floor == nullptr)
    {
        return;
    }
    auto* opened = dynamic_cast<Game::OpenedGeneratorPanel*>(floor->CurrentPanel());
    if (opened == nullptr)
    {
        // The first tank is not owned yet: try again when the floor's panel changes.
        _floorInit = floor->OnPanelCreate().Subscribe([this]() {
            _floorInit.Reset();
            Point();
        });
        return;
    }
    View()->SetCameraLocked(true);
    SetTutorialActive(true);
    _generator0Panel = opened;
    auto* module = dynamic_cast<Game::Tutorials::UpgradeGeneratorTutorialModule*>(Module());
    View()->ShowGeneratorPanel(*floor);
    View()->ShowCanvas(ShowCanvas());
    if (module != nullptr)
    {
        View()->ShowAction(module->Settings().UpgradeGeneratorActionTextKey(), true);
    }
    if (Platform::UI::Button* upgrade = opened->UpgradeButton())
    {
        View()->ShowUiHand(upgrade->GetGameObject().GetTransform(), {-0.4f, 0.12f, 0.0f}, 330.0f, {1.5f, 1.5f, 0.0f});
    }
}

// The level is read from the generator, not from the argument. Level 1 means the tank has just
// been bought, so the pointing is tried again; a jump from 0 to 3 goes straight to `Upgraded`.
void UpgradeGeneratorTutorialController::OnLevelChange(uint32_t /*level*/)
{
    Economy::Generators::Generator* first = FirstGenerator();
    if (first == nullptr || _upgraded)
    {
        return;
    }
    if (first->Level() == 1)
    {
        Point();
        return;
    }
    if (first->Level() >= 2)
    {
        Upgraded();
    }
}

void UpgradeGeneratorTutorialController::Upgraded()
{
    // Set before anything is taken down, so that a callback arriving meanwhile finds `Point` and
    // `OnLevelChange` closed.
    _upgraded = true;
    _levelChange.Reset();
    RegisterStep(EStep::UpgradeFirstTank_Press, false);
    View()->HideAction();
    View()->HideUiHand();
    Game::GeneratorsView* tower = Tower();
    if (Game::GeneratorPanel* floor = tower != nullptr ? tower->Floor(0) : nullptr)
    {
        View()->HideGeneratorPanel(*floor);
    }
    View()->HideCanvas(ShowCanvas());
    auto* module = dynamic_cast<Game::Tutorials::UpgradeGeneratorTutorialModule*>(Module());
    if (module == nullptr)
    {
        return;
    }
    View()->ShowStory(
        module->Settings().UpgradeGeneratorStoryTexts(),
        [this]() {
            RegisterStep(EStep::UpgradeTutorialEnds_Press);
            View()->HideStory();
            View()->Hide();
            View()->SetCameraLocked(false);
            // `Clean` may follow `HideStory` directly, because a panel still sliding is destroyed
            // at the end of its slide.
            View()->Clean();
            SetTutorialActive(false);
            // Comes last, so that whatever completion sets off finds the camera hold released and
            // the tutorial inactive.
            Complete();
        },
        true);
}

// Drops all four waits, whose callbacks capture `this`. It leaves the overlay, the camera hold and
// `_upgraded` as they are.
void UpgradeGeneratorTutorialController::Unsubscribe()
{
    _currencyChange.Reset();
    _levelChange.Reset();
    _towerInitialize.Reset();
    _floorInit.Reset();
}

} // namespace Screens::Tutorial
