/*
 * Adds special fishes to the tank after two waits: first for the spawner, which knows the floor
 * panel, then for the fishes module that the panel supplies. Once both are ready, the owned fishes
 * of this floor are spawned quietly, and a subscription brings in those acquired later, with
 * effects. If the spawner, panel or module is missing, nothing is spawned.
 */
#include "game/scene/aquarium/SpecialFishesView.h"

#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishesController.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/SpecialFishesSettings.h"
#include "game/scene/aquarium/FishSpawner.h"
#include "game/scene/aquarium/IFishTankPanel.h"
#include "platform/scene/GameObject.h"

namespace Game {

void SpecialFishesView::Start()
{
    _spawner = GetGameObject().GetComponent<FishSpawner>();
    if (FishSpawner* spawner = _spawner.Get())
    {
        _spawnerReady = spawner->WhenInitialized([this]() { OnSpawnerReady(); });
    }
}

void SpecialFishesView::OnDestroy()
{
    _spawnerReady.Reset();
    _moduleReady.Reset();
    _fishOwn.Reset();
}

void SpecialFishesView::OnSpawnerReady()
{
    IFishTankPanel* panel = _spawner ? _spawner->GeneratorPanel() : nullptr;
    _module = panel != nullptr ? panel->SpecialFishes() : nullptr;
    if (_module == nullptr)
    {
        return;
    }
    if (_module->IsInitialized())
    {
        OnModuleReady();
        return;
    }
    _moduleReady = _module->OnInitialize().Subscribe([this]() {
        _moduleReady.Reset();
        OnModuleReady();
    });
}

bool SpecialFishesView::IsThisFloors(const SpecialFishModel& fish) const
{
    IFishTankPanel* panel = _spawner ? _spawner->GeneratorPanel() : nullptr;
    // The explicit null test matters: without it, a fish with no generator would match a panel
    // whose generator is still unknown.
    return panel != nullptr && fish.Generator() != nullptr && fish.Generator() == panel->GeneratorModel();
}

void SpecialFishesView::OnModuleReady()
{
    FishSpawner* spawner = _spawner.Get();
    if (spawner == nullptr || _module == nullptr)
    {
        return;
    }
    for (SpecialFishModel* fish : _module->Settings().Fishes())
    {
        // Spawn stands last because it creates the fish; the checks before it must pass first.
        // `_spawned` counts only fishes that were really made.
        if (fish != nullptr && fish->Owned() && IsThisFloors(*fish) && spawner->Spawn(*fish, kPriority, false))
        {
            _spawned++;
        }
    }
    if (SpecialFishesController* controller = _module->Controller())
    {
        // Ownership is not tested here, since the event itself announces it; only the floor has to
        // match.
        _fishOwn = controller->OnFishOwn().Subscribe([this](SpecialFishModel& fish) {
            FishSpawner* tank = _spawner.Get();
            if (tank != nullptr && IsThisFloors(fish) && tank->Spawn(fish, kPriority, true))
            {
                _spawned++;
            }
        });
    }
}

} // namespace Game
