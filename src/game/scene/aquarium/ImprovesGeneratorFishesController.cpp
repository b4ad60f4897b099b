/*
 * Turns the improvement level of a generator into fishes, one step a frame. When the spawner is
 * ready, the level is worked out from the improvements on sale, the tank is filled to it, and
 * later improvements for the same generator raise it. UpdateFishes only moves the target
 * `_fishesCount`; a single frame routine works towards it, and each Step spawns the next fish of
 * the list or levels up one that already swims.
 */
#include "game/scene/aquarium/ImprovesGeneratorFishesController.h"

#include "economy/generators/FishModel.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/Improvement.h"
#include "game/scene/aquarium/Fish.h"
#include "game/scene/aquarium/FishSpawner.h"
#include "game/scene/aquarium/IFishTankPanel.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"

namespace Game {

int ImprovesGeneratorFishesController::CurrentFishLevel(
    const std::vector<ImprovementOnSale>& improvements, int generatorIndex)
{
    for (const ImprovementOnSale& improvement : improvements)
    {
        if (improvement.targetIndex == generatorIndex)
        {
            return improvement.level;
        }
    }
    // Reached when no improvement on sale is for this generator. Example: the last one has level 4
    // and local index 3; generator 2 then gets 5, as 3 > 2, while generator 3 gets 4.
    if (improvements.empty())
    {
        return 0;
    }
    const ImprovementOnSale& last = improvements.back();
    return last.level + (last.localIndex > generatorIndex ? 1 : 0);
}

int ImprovesGeneratorFishesController::CurrentFishLevel(
    const Economy::Improvements::GeneralImprovementsController& improvements, int generatorIndex)
{
    std::vector<ImprovementOnSale> onSale;
    onSale.reserve(improvements.CurrentImprovements().size());
    for (const auto& improvement : improvements.CurrentImprovements())
    {
        const auto* target = improvement->Target();
        // An improvement without a target is stored as -1, which matches no generator counted from
        // 0.
        onSale.push_back({improvement->Level(), improvement->LocalIndex(), target != nullptr ? target->Index() : -1});
    }
    return CurrentFishLevel(onSale, generatorIndex);
}

void ImprovesGeneratorFishesController::Start()
{
    _spawner = GetGameObject().GetComponent<FishSpawner>();
    if (FishSpawner* spawner = _spawner.Get())
    {
        _spawnerReady = spawner->WhenInitialized([this]() { OnSpawnerReady(); });
    }
}

void ImprovesGeneratorFishesController::OnDestroy()
{
    // The callbacks hold a bare `this`, so they must not outlive the component.
    _spawnerReady.Reset();
    _improvementApplied.Reset();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_routine);
    }
}

void ImprovesGeneratorFishesController::OnSpawnerReady()
{
    IFishTankPanel* panel = _spawner ? _spawner->GeneratorPanel() : nullptr;
    if (panel == nullptr)
    {
        return;
    }
    _fishesCount = 0;
    auto* improvements = panel->Improvements();
    const int generatorIndex = panel->GeneratorIndex();
    // The first filling plays no effects. Unknown improvements count as level 0, which still gives
    // one step.
    UpdateFishes(improvements != nullptr ? CurrentFishLevel(*improvements, generatorIndex) : 0, false);
    if (improvements == nullptr)
    {
        return;
    }
    _improvementApplied = improvements->OnImprovementApplied().Subscribe(
        [this, generatorIndex](Economy::Improvements::Improvement& applied, Economy::Improvements::Improvement&) {
            const auto* target = applied.Target();
            if (target != nullptr && target->Index() == generatorIndex)
            {
                // The level on sale has just been bought, so the tank moves one past it. Example:
                // with level 3 on sale the tank has 4 steps; buying it asks for level 4, so 5
                // steps, and index 4 is the new one.
                UpdateFishes(applied.Level() + 1, true);
            }
        });
}

void ImprovesGeneratorFishesController::UpdateFishes(int level, bool spawnEffects)
{
    const int previous = _fishesCount;
    // The target moves before the busy check, because a running routine compares against it every
    // frame and so takes up the new steps by itself.
    _fishesCount = level + 1;
    if (_updatingFishes)
    {
        return;
    }
    _updatingFishes = true;
    // Set only when a routine starts; a request that extends a running one keeps the setting it
    // began with.
    _spawnEffects = spawnEffects;
    // The cursor starts at the old count, so steps already made are not repeated: going from 4 to
    // 6 makes steps 4 and 5. Shared ownership lets it live as long as the routine.
    auto next = std::make_shared<int>(previous);
    _routine = Platform::Engine::Current().GetScheduler().EveryFrame(
        [this, next]() {
            if (*next >= _fishesCount)
            {
                _updatingFishes = false;
                return false;
            }
            Step((*next)++);
            // Checked again right after the step, so the busy flag falls in the same frame as the
            // last step and the next request starts a fresh routine.
            if (*next >= _fishesCount)
            {
                _updatingFishes = false;
                return false;
            }
            return true;
        },
        this);
}

void ImprovesGeneratorFishesController::Step(int index)
{
    FishSpawner* spawner = _spawner.Get();
    IFishTankPanel* panel = spawner != nullptr ? spawner->GeneratorPanel() : nullptr;
    const auto* model = panel != nullptr ? panel->GeneratorModel() : nullptr;
    if (model == nullptr)
    {
        return;
    }
    const auto& fishes = model->GeneralImprovesFishes();
    if (fishes.empty())
    {
        return;
    }
    if (static_cast<size_t>(index) < fishes.size())
    {
        // An empty entry still uses up its step, which leaves `_activeFishes` shorter than the
        // list.
        if (fishes[static_cast<size_t>(index)] == nullptr)
        {
            return;
        }
        if (Fish* fish = spawner->Spawn(*fishes[static_cast<size_t>(index)], index, _spawnEffects))
        {
            _activeFishes.emplace_back(fish);
        }
        return;
    }
    if (_activeFishes.empty())
    {
        return;
    }
    // Growth goes round the list: with 3 fishes listed and swimming, indices 3, 4 and 5 level up
    // fishes 0, 1 and 2. The second remainder keeps the index in range when fewer swim: with 2,
    // index 5 gives 5 % 3 = 2, then 2 % 2 = 0.
    if (Fish* fish = _activeFishes[static_cast<size_t>(index) % fishes.size() % _activeFishes.size()].Get())
    {
        fish->LevelUp(_spawnEffects);
    }
}

} // namespace Game
