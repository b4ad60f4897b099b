#pragma once

#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/ScenesManager.h"
#include "game/scene/aquarium/Fish.h"
#include "game/scene/aquarium/FishSpawner.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/street/WalkerCharacter.h"
#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateModule.h"
#include "screens/events/TermsOfUse.h"
#include "screens/specialevent/SpecialEventCommon.h"

namespace Bench {

/// Runs frames until the main scene is active with its tower shown; the tower's view, or null
/// when it did not come.
inline Game::GeneratorsView* WaitForTower(App::GameHost& host)
{
    auto& engine = host.GetEngine();
    for (int i = 0; i < 3000; i++)
    {
        host.Step();
        auto* manager = engine.GetResources().Load<Framework::ModulesManager>("MainModules");
        if (manager != nullptr && manager->IsLoaded() && Framework::ScenesManager::IsActive())
        {
            auto* view = engine.FindObjectOfType<Game::GeneratorsView>();
            if (view != nullptr && view->IsInitialized())
            {
                return view;
            }
        }
    }
    return nullptr;
}

/// Pays for every floor of the tower and runs the frames in which the opened panels arrive, the
/// curtains rise and the glide ends.
inline void BuyEveryFloor(App::GameHost& host, Game::GeneratorsView& view)
{
    for (int i = 0; i < 30; i++)
    {
        host.Step();
    }
    Economy::CurrencyController* coins = view.GeneratorsModule()->PurchaseCurrency();
    coins->Add(1e15);
    if (auto* counter = Game::CurrencyView::Of(coins))
    {
        counter->Add(1e15);
    }
    host.Step();
    host.Step();
    for (const auto& floor : view.GeneratorsPanels())
    {
        if (auto* closed = dynamic_cast<Game::ClosedGeneratorPanel*>(floor->CurrentPanel()))
        {
            closed->Purchase();
        }
    }
    for (int i = 0; i < 240; i++)
    {
        host.Step();
    }
}

/// Takes the player past the first-time flow as a returning player would have: the terms
/// accepted, every tutorial finished, the flow at its last step (so that the missions run) and
/// the special event's notice seen just now (so that neither it nor the event's entry popup
/// comes up over the tower at the next start). False when the game state is missing.
inline bool FinishFirstTimeFlow(App::GameHost& host)
{
    using EStep = Game::FtueStateController::EFirstTimeFlowStep;
    constexpr std::string_view kGameState = "GameState";
    Screens::Events::TermsOfUse::Accept(kGameState);
    Screens::SpecialEvent::WriteNoticeTime("SpecialEvents");
    auto* manager = host.GetEngine().GetResources().Load<Framework::ModulesManager>("MainModules");
    if (manager == nullptr)
    {
        return false;
    }
    for (Framework::Module* module : manager->Modules())
    {
        auto* tutorial = dynamic_cast<Framework::TutorialModule*>(module);
        if (tutorial != nullptr && !tutorial->IsCompleted())
        {
            tutorial->Complete();
        }
    }
    auto* state = dynamic_cast<Game::GameStateModule*>(Framework::ModulesManager::Get(kGameState));
    Game::FtueStateController* flow = state != nullptr ? state->FtueState() : nullptr;
    if (flow == nullptr)
    {
        return false;
    }
    while (!Game::FtueStateController::IsLastStep())
    {
        const auto next =
            static_cast<EStep>(static_cast<int32_t>(Game::FtueStateController::CurrentFirstTimeFlowStep()) + 1);
        flow->RegisterFirstTimeFlowStep(next, next == Game::FtueStateController::LastStep());
        if (Game::FtueStateController::CurrentFirstTimeFlowStep() != next)
        {
            return false;
        }
    }
    for (int i = 0; i < 60; i++)
    {
        host.Step();
    }
    return true;
}

/// What lives in the tower: fishes in the tanks and walkers in the street.
struct TowerLife
{
    int fishes = 0;
    int walkers = 0;
};

/// Fills every owned tank with the whole fish list of its floor and lets the street live for
/// half a minute, so that walkers are out on every floor.
inline TowerLife FillTanksAndStreet(App::GameHost& host)
{
    auto& engine = host.GetEngine();
    if (auto* view = engine.FindObjectOfType<Game::GeneratorsView>())
    {
        for (const auto& floor : view->GeneratorsPanels())
        {
            auto* panel = dynamic_cast<Game::OpenedGeneratorPanel*>(floor->CurrentPanel());
            Platform::Transform* tank = floor->FishesParent();
            auto* spawner = tank != nullptr ? tank->GetGameObject().GetComponent<Game::FishSpawner>() : nullptr;
            if (panel == nullptr || spawner == nullptr || floor->Generator() == nullptr)
            {
                continue;
            }
            const auto& fishes = floor->Generator()->Model().GeneralImprovesFishes();
            // The first fish already swims there.
            for (size_t i = 1; i < fishes.size(); i++)
            {
                if (fishes[i] != nullptr)
                {
                    spawner->Spawn(*fishes[i], static_cast<int>(i), false);
                }
            }
        }
    }
    for (int i = 0; i < 30 * 60; i++)
    {
        host.Step();
    }
    TowerLife life;
    for (Platform::LoadedScene* scene : engine.AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            if (!object->ActiveInHierarchy())
            {
                continue;
            }
            life.fishes += object->GetComponent<Game::Fish>() != nullptr ? 1 : 0;
            life.walkers += object->GetComponent<Game::WalkerCharacter>() != nullptr ? 1 : 0;
        }
    }
    return life;
}

} // namespace Bench
