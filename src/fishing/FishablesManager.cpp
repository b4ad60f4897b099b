/*
 * Fills the sea with fishables and turns hooked ones into rewards of the trip. `SpawnAll` walks
 * the tiers, and `Spawn` draws a model, a place and a template for one fishable; the instance
 * comes back through a callback, which initialises it and records a reference to it. `Hook` hands
 * the catch's reward controller to the trip. Module and controller are looked up again in each of
 * these steps, since the controller is null before set-up and after a stop.
 */
#include "fishing/FishablesManager.h"

#include "fishing/DeepSeaView.h"
#include "fishing/Fishable.h"
#include "fishing/FishingGameModule.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/rewards/RandomHelper.h"

namespace Fishing {

FishablesManager::FishablesManager(DeepSeaView& view)
    : _view(view)
{ }

bool FishablesManager::CanFish() const
{
    const FishingGameModule* module = _view.FishingGame();
    return module != nullptr && module->Controller() != nullptr
        && module->Controller()->State() == FishingGameController::EState::Fishing;
}

void FishablesManager::SpawnAll()
{
    _currentFishables.clear();
    FishingGameModule* module = _view.FishingGame();
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    const float depth = module->Controller()->FishingDepth();
    for (FishableDepthTier& tier : module->Settings().FishableDepthTiers())
    {
        // With the margin of 1, a dive to 20 fills a tier that starts at 18.9 but not one that
        // starts at 19.
        if (!(tier.MinDepth() + kSpawnMargin < depth))
        {
            continue;
        }
        const int count = tier.GetQuantity();
        for (int i = 0; i < count; ++i)
        {
            Spawn(tier);
        }
    }
}

void FishablesManager::Spawn(FishableDepthTier& tier)
{
    FishableModel* model = tier.Pick();
    if (model == nullptr)
    {
        return;
    }
    const float x = Framework::RandomHelper::Range(-DeepSeaView::X_LIMIT, DeepSeaView::X_LIMIT);
    const float depth = tier.GetDepth();
    const char* templateName = model->IsChest() ? "GameChest" : "GameFish";
    // The callback may outlive the view or the model, so it captures references that can turn
    // null, not raw pointers.
    Platform::Ref<DeepSeaView> view(&_view);
    Platform::Ref<FishableModel> modelRef(model);
    Framework::AssetsHelper::Instantiate<Fishable>(
        templateName, Platform::Vector3{x, -depth, 0.0f}, 0.0f, [view, modelRef](Fishable* fishable) {
            DeepSeaView* alive = view.Get();
            FishableModel* spawnedModel = modelRef.Get();
            if (fishable == nullptr)
            {
                return;
            }
            // Without a manager to record it or a model to fill it, the instance is given back
            // instead of staying in the scene uninitialised.
            if (alive == nullptr || alive->GetFishablesManager() == nullptr || spawnedModel == nullptr)
            {
                Framework::AssetsHelper::ReleaseInstance(*fishable);
                return;
            }
            FishablesManager& manager = *alive->GetFishablesManager();
            fishable->Init(*spawnedModel, manager);
            manager._currentFishables.emplace_back(fishable);
        });
}

void FishablesManager::Hook(Fishable& fishable)
{
    FishingGameModule* module = _view.FishingGame();
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    FishingGameController& trip = *module->Controller();
    // The catch is added before the limit is tested, so it counts itself: with a limit of 3, the
    // third catch releases the hook.
    trip.AddReward(fishable.TakeRewardController());
    if (trip.MaxRewardsReached())
    {
        _view.ReleaseHook();
    }
}

std::vector<Fishable*> FishablesManager::CurrentFishables() const
{
    std::vector<Fishable*> out;
    for (const auto& fishable : _currentFishables)
    {
        if (Fishable* alive = fishable.Get())
        {
            out.push_back(alive);
        }
    }
    return out;
}

} // namespace Fishing
