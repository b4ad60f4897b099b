/*
 * Takes the player through collecting coins from the first floor's tank, as a chain of stages:
 * tower built, floor panel created, coins stored, coins collected. The first three stages each
 * check whether their condition already holds and go straight on, or else subscribe once and
 * continue from the event. The floor found in TowerReady is kept in _generator0Panel for the later
 * stages, which look it up again and stop quietly if it has gone. Collecting the coins completes
 * the tutorial.
 */
#include "screens/tutorial/CollectTutorialController.h"

#include "economy/generators/Generator.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/IGeneratorPanel.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "game/state/GameStateManager.h"
#include "game/tutorials/TutorialModules.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "screens/tutorial/TutorialView.h"

namespace Screens::Tutorial {

void CollectTutorialController::Begin()
{
    Game::GeneratorsView* tower = Tower();
    if (tower == nullptr)
    {
        return;
    }
    if (tower->IsInitialized())
    {
        TowerReady();
        return;
    }
    _towerInitialize = tower->OnInitialize().Subscribe([this]() {
        // Dropped before going on, so a second initialize event cannot start the chain twice.
        _towerInitialize.Reset();
        TowerReady();
    });
}

void CollectTutorialController::TowerReady()
{
    Game::GeneratorsView* tower = Tower();
    Game::GeneratorPanel* floor = tower != nullptr ? tower->Floor(0) : nullptr;
    if (floor == nullptr)
    {
        return;
    }
    // Reached only with a floor in hand, so a missing tower or floor leaves the camera and the
    // tutorial-active flag as they were.
    View()->SetCameraLocked(true);
    SetTutorialActive(true);
    _generator0Panel = floor;
    if (floor->CurrentPanel() != nullptr)
    {
        PanelReady();
        return;
    }
    _panelCreate = floor->OnPanelCreate().Subscribe([this]() {
        _panelCreate.Reset();
        PanelReady();
    });
}

void CollectTutorialController::PanelReady()
{
    Game::GeneratorPanel* floor = _generator0Panel.Get();
    Economy::Generators::Generator* first = FirstGenerator();
    if (floor == nullptr || first == nullptr)
    {
        return;
    }
    View()->ShowGeneratorPanel(*floor);
    View()->ShowCanvas(ShowCanvas());
    if (first->CurrencyStored() > 0.0)
    {
        PointAtTank();
        return;
    }
    _currencyStore = first->OnCurrencyStore().Subscribe([this]() {
        Economy::Generators::Generator* generator = FirstGenerator();
        // A store event alone is not enough: with 0.0 stored the subscription stays and the next
        // event is tried.
        if (generator == nullptr || generator->CurrencyStored() <= 0.0)
        {
            return;
        }
        _currencyStore.Reset();
        PointAtTank();
    });
}

void CollectTutorialController::PointAtTank()
{
    auto* module = dynamic_cast<Game::Tutorials::CollectTutorialModule*>(Module());
    Economy::Generators::Generator* first = FirstGenerator();
    Game::GeneratorPanel* floor = _generator0Panel.Get();
    if (module == nullptr || first == nullptr || floor == nullptr)
    {
        return;
    }
    View()->ShowAction(module->Settings().CollectActionTextKey(), true);
    // Subscribed before the hand is placed, and independent of it: the collection is what ends the
    // tutorial, whatever its amount.
    _currencyCollect = first->OnCurrencyCollect().Subscribe([this](double) {
        _currencyCollect.Reset();
        _generator0Panel.Reset();
        View()->HideUiHand();
        View()->HideAction();
        SetTutorialActive(false);
        Complete();
    });
    // The hand points at the tank itself, the part of the floor that collects when tapped.
    auto* opened = dynamic_cast<Game::OpenedGeneratorPanel*>(floor->CurrentPanel());
    // A floor whose current panel is not an opened one, or has no tank, gets the text without a
    // hand.
    if (Platform::UI::EventTrigger* tank = opened != nullptr ? opened->FishInteractor() : nullptr)
    {
        View()->ShowUiHand(tank->GetGameObject().GetTransform(), {0.1f, -0.1f, 0.0f}, 300.0f, {1.5f, 1.5f, 1.5f});
    }
}

void CollectTutorialController::Unsubscribe()
{
    _towerInitialize.Reset();
    _panelCreate.Reset();
    _currencyStore.Reset();
    _currencyCollect.Reset();
}

} // namespace Screens::Tutorial
