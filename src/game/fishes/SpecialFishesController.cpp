/*
 * Restores which special fishes are owned from the save record, makes new ones owned and runs
 * their mechanics. Ownership lives in the fish models themselves and this class keeps no list of
 * its own, so a change made here is seen by whoever reads the model. Construction restores the
 * flags only; the mechanics wait for ExecuteOwnedMechanics, which relies on those flags.
 */
#include "game/fishes/SpecialFishesController.h"

#include "framework/log/Log.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/SpecialFishesPersistenceManager.h"

#include <algorithm>

namespace Game {

namespace {
constexpr std::string_view kLogClass = "SpecialFishesController";

// A fish without an action, or whose action gives no controller, is passed over silently; a
// controller that refuses to run is logged and not tried again here.
void Execute(SpecialFishModel& fish)
{
    Framework::IAction* action = fish.Mechanic().Action();
    if (action == nullptr)
    {
        return;
    }
    if (auto controller = action->GetController())
    {
        if (!controller->Execute({}))
        {
            Framework::Log::Warn(kLogClass, "The mechanic of {0} could not run: its target is not ready", fish.Key());
        }
    }
}
} // namespace

SpecialFishesController::SpecialFishesController(SpecialFishesModule& context)
    : _context(context)
{
    const SpecialFishesSaveData* record = nullptr;
    if (SpecialFishesPersistenceManager* persistence = _context.Persistence())
    {
        record = &persistence->Data();
    }
    for (SpecialFishModel* fish : _context.Settings().Fishes())
    {
        // A fish with no entry in the record, such as one added to the settings after the save,
        // starts as not owned, as does every fish when there is no record.
        const SpecialFishData* saved = record != nullptr ? record->GetFishByKey(fish->Key()) : nullptr;
        fish->Setup(saved != nullptr && saved->owned);
    }
}

bool SpecialFishesController::OwnFish(SpecialFishModel& fish)
{
    if (fish.Owned())
    {
        // Running the mechanic again would stack its improvement a second time.
        Framework::Log::Notice(kLogClass, "{0} is owned already", fish.Key());
        return false;
    }
    // The flag is set first, so that the save, the mechanic and the subscribers find the fish
    // owned already.
    fish.Own();
    if (SpecialFishesPersistenceManager* persistence = _context.Persistence())
    {
        persistence->SaveAsync();
    }
    Execute(fish);
    _onFishOwn.Raise(fish);
    return true;
}

std::vector<SpecialFishModel*> SpecialFishesController::ImportFishesFrom(SpecialFishesModule& other) const
{
    std::vector<SpecialFishModel*> result;
    // Ownership in the other module is taken from its record through a separate reader, not from
    // the flags on its models.
    SpecialFishesPersistenceManager reader(other, other.Settings());
    const SpecialFishesSaveData& record = reader.Data();
    if (record.fishes)
    {
        for (const SpecialFishData& entry : *record.fishes)
        {
            if (!entry.owned)
            {
                continue;
            }
            // Entries are matched by key, so the result holds this module's own models. The search
            // in the result drops a key that the record repeats.
            SpecialFishModel* fish = _context.Settings().GetFishByKey(entry.key);
            if (fish != nullptr && !fish->Owned() && std::find(result.begin(), result.end(), fish) == result.end())
            {
                result.push_back(fish);
            }
        }
    }
    reader.Clear();
    reader.Dispose();
    return result;
}

void SpecialFishesController::ExecuteOwnedMechanics()
{
    for (SpecialFishModel* fish : _context.Settings().Fishes())
    {
        if (fish->Owned())
        {
            Execute(*fish);
        }
    }
}

void SpecialFishesController::Dispose()
{
    _onFishOwn.Clear();
    for (SpecialFishRarity* rarity : _context.Settings().Rarities())
    {
        rarity->Dispose();
    }
    // A fish whose rarity is not listed in the settings still joined that rarity's list.
    for (SpecialFishModel* fish : _context.Settings().Fishes())
    {
        // A rarity that is listed, or shared by several fishes, gets Dispose more than once, so
        // that call has to bear repetition.
        if (SpecialFishRarity* rarity = fish->Rarity())
        {
            rarity->Dispose();
        }
    }
}

} // namespace Game
