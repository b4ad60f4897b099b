/*
 * Grants special fishes as rewards, either one named fish or a random one of a rarity, with an
 * optional other reward for fishes already owned. A config record is read from saved fields, Get
 * builds the reward from it, GetController decides what will be given, and Take on that controller
 * gives it. Rewards hold keys and a module binding, so a record can become a reward first and find
 * its fish or rarity later. GetConfig goes the other way, back to a record.
 */
#include "game/fishes/SpecialFishRewards.h"

#include "framework/config/RecordReader.h"
#include "framework/log/Log.h"
#include "framework/rewards/RandomHelper.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishesController.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/SpecialFishesPickerContext.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Game {

namespace {
// The nested record is written completely before it is stored under its key, so the order of these
// calls matters.
void WriteNested(Platform::FieldWriter& data, std::string_view key, const Framework::RewardConfig& record)
{
    Platform::FieldWriter nested;
    record.Write(nested);
    data.Write(key, nested);
}

// An invalid record becomes null, which the rewards below treat as having no alternative.
std::unique_ptr<Framework::IReward> BuildAlternative(const Framework::RewardConfig& record, std::string_view context)
{
    return record.IsValid() ? record.Get(context) : nullptr;
}

// Both controllers grant fishes through here. It goes through the module's controller instead of
// setting the owned flag on the fish, and if the module or its controller is missing it logs an
// error and leaves the fish as it was.
void OwnThrough(SpecialFishesModule* module, SpecialFishModel& fish)
{
    SpecialFishesController* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller == nullptr)
    {
        Framework::Log::Error(
            "SpecialFishReward", "{0} cannot be owned: its special-fishes module is not set up", fish.Key());
        return;
    }
    controller->OwnFish(fish);
}
} // namespace

// --- One named fish ---

SpecialFishReward::SpecialFishReward(
    SpecialFishesModule* specialFishesModule, SpecialFishModel* fish,
    std::unique_ptr<Framework::IReward> alternativeRewardIfOwned)
    : _specialFishesModule(SpecialFishesModuleBinding::Of(specialFishesModule))
    , _fish(fish)
    , _fishKey(fish != nullptr ? fish->Key() : std::string())
    , _alternativeRewardIfOwned(std::move(alternativeRewardIfOwned))
{ }

// Used for rewards built from records. Only the key is stored, and Fish looks it up on each call.
SpecialFishReward::SpecialFishReward(
    std::shared_ptr<SpecialFishesModuleBinding> specialFishesModule, std::string fishKey,
    std::unique_ptr<Framework::IReward> alternativeRewardIfOwned)
    : _specialFishesModule(std::move(specialFishesModule))
    , _fishKey(std::move(fishKey))
    , _alternativeRewardIfOwned(std::move(alternativeRewardIfOwned))
{ }

// Null when there is no binding or when the binding currently has no module, so callers have to
// check the result.
SpecialFishesModule* SpecialFishReward::Module() const
{
    return _specialFishesModule ? _specialFishesModule->Module() : nullptr;
}

// A fish given directly wins over the key. A lookup by key needs the module, so the result can be
// null now and valid later.
SpecialFishModel* SpecialFishReward::Fish() const
{
    if (_fish != nullptr)
    {
        return _fish;
    }
    const SpecialFishesModule* module = Module();
    return module != nullptr ? module->Settings().GetFishByKey(_fishKey) : nullptr;
}

// The choice between fish and alternative is made here, not in Take, so it reflects ownership at
// the time of this call. A fish that cannot be found still gets a controller, and its Take then
// logs the error.
std::unique_ptr<Framework::IRewardController> SpecialFishReward::GetController()
{
    const SpecialFishModel* fish = Fish();
    if (fish != nullptr && fish->Owned() && _alternativeRewardIfOwned)
    {
        return _alternativeRewardIfOwned->GetController();
    }
    return std::make_unique<SpecialFishRewardController>(*this);
}

std::unique_ptr<Framework::IRewardConfig> SpecialFishReward::GetConfig() const
{
    auto config = std::make_unique<SpecialFishRewardConfig>();
    // Stores keys, not pointers, so the record can be saved and resolved again in another run.
    config->specialFishesModule = _specialFishesModule ? _specialFishesModule->Key() : std::string();
    config->fish = _fishKey;
    config->alternativeRewardIfOwned = Framework::RewardConfig::FromModel(_alternativeRewardIfOwned.get());
    return config;
}

void SpecialFishRewardController::Take()
{
    SpecialFishModel* fish = _reward.Fish();
    if (fish == nullptr)
    {
        Framework::Log::Error("SpecialFishRewardController", "The reward names no special fish it can find");
        return;
    }
    // An owned fish can arrive here too, when the reward has no alternative.
    OwnThrough(_reward.Module(), *fish);
}

bool SpecialFishRewardConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("specialFishesModule", specialFishesModule)("fish", fish);
    // Read even when an earlier field failed, so the record is filled as far as possible before
    // the result is returned.
    alternativeRewardIfOwned = Framework::RewardConfig::Read(data.Child("alternativeRewardIfOwned"));
    return fields.Ok();
}

void SpecialFishRewardConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("specialFishesModule", specialFishesModule);
    data.Write("fish", fish);
    WriteNested(data, "alternativeRewardIfOwned", alternativeRewardIfOwned);
}

std::unique_ptr<Framework::IReward> SpecialFishRewardConfig::Get() const
{
    // The module's binding is looked up now, but the fish key is passed on unchecked; a wrong key
    // shows up only when the fish is needed.
    return std::make_unique<SpecialFishReward>(
        SpecialFishesModuleBinding::Find(specialFishesModule),
        fish,
        BuildAlternative(alternativeRewardIfOwned, "SpecialFishReward.alternativeRewardIfOwned"));
}

// --- A random fish of a rarity ---

SpecialFishByRarityReward::SpecialFishByRarityReward(
    SpecialFishesModule* specialFishesModule, SpecialFishRarity* rarity, EOwnedBehaviour ownedBehaviour,
    std::unique_ptr<Framework::IReward> alternativeRewardIfOwned)
    : _specialFishesModule(SpecialFishesModuleBinding::Of(specialFishesModule))
    , _rarity(rarity)
    , _rarityKey(rarity != nullptr ? rarity->Key() : std::string())
    , _ownedBehaviour(ownedBehaviour)
    , _alternativeRewardIfOwned(std::move(alternativeRewardIfOwned))
{ }

// Stores the key without a rarity pointer, so Rarity searches the module's settings on each call.
SpecialFishByRarityReward::SpecialFishByRarityReward(
    std::shared_ptr<SpecialFishesModuleBinding> specialFishesModule, std::string rarityKey,
    EOwnedBehaviour ownedBehaviour, std::unique_ptr<Framework::IReward> alternativeRewardIfOwned)
    : _specialFishesModule(std::move(specialFishesModule))
    , _rarityKey(std::move(rarityKey))
    , _ownedBehaviour(ownedBehaviour)
    , _alternativeRewardIfOwned(std::move(alternativeRewardIfOwned))
{ }

SpecialFishesModule* SpecialFishByRarityReward::Module() const
{
    return _specialFishesModule ? _specialFishesModule->Module() : nullptr;
}

SpecialFishRarity* SpecialFishByRarityReward::Rarity() const
{
    if (_rarity != nullptr)
    {
        return _rarity;
    }
    const SpecialFishesModule* module = Module();
    return module != nullptr ? module->Settings().GetRarityByKey(_rarityKey) : nullptr;
}

// Draws the fish now and hands it to the controller, so the fish shown and the fish taken are the
// same. Each call draws again and may pick another fish, so keep the controller instead of asking
// twice.
std::unique_ptr<Framework::IRewardController> SpecialFishByRarityReward::GetController()
{
    const SpecialFishRarity* rarity = Rarity();
    std::vector<SpecialFishModel*> candidates;
    if (rarity != nullptr)
    {
        candidates = SpecialFishByRarityRewardController::Candidates(*rarity, _ownedBehaviour);
    }
    if (candidates.empty())
    {
        Framework::Log::Error(
            "SpecialFishByRarityReward",
            "No special fish of rarity {0} can be drawn; {1}",
            _rarityKey,
            _alternativeRewardIfOwned ? "the alternative reward is given" : "nothing is given");
        // Null is a possible result: nothing can be drawn and there is no alternative.
        return _alternativeRewardIfOwned ? _alternativeRewardIfOwned->GetController() : nullptr;
    }
    // The list is not empty here. The size is passed as the upper bound, so the index relies on
    // Range leaving that bound out: 3 candidates need 0 to 2.
    SpecialFishModel& picked =
        *candidates[static_cast<size_t>(Framework::RandomHelper::Range(0, static_cast<int>(candidates.size())))];
    // Candidates returns owned fishes for this behaviour only when no unowned one can be drawn, so
    // an owned pick means there was no other fish to give. Without an alternative the owned fish
    // is used after all.
    if (picked.Owned() && _ownedBehaviour == EOwnedBehaviour::PickOtherOrAlternativeReward && _alternativeRewardIfOwned)
    {
        return _alternativeRewardIfOwned->GetController();
    }
    return std::make_unique<SpecialFishByRarityRewardController>(*this, picked);
}

std::unique_ptr<Framework::IRewardConfig> SpecialFishByRarityReward::GetConfig() const
{
    auto config = std::make_unique<SpecialFishByRarityRewardConfig>();
    config->specialFishesModule = _specialFishesModule ? _specialFishesModule->Key() : std::string();
    config->rarity = _rarityKey;
    // The number of the enum value goes into the record, so reordering the enum would change the
    // meaning of saved records.
    config->ownedBehaviour = static_cast<int>(_ownedBehaviour);
    config->alternativeRewardIfOwned = Framework::RewardConfig::FromModel(_alternativeRewardIfOwned.get());
    return config;
}

SpecialFishByRarityRewardController::SpecialFishByRarityRewardController(
    SpecialFishByRarityReward& reward, SpecialFishModel& pickedFish)
    : _reward(reward)
    , _pickedFish(pickedFish)
{ }

// Lists the fishes that may be drawn, in the rarity's order. The two behaviours that prefer
// another fish first look for unowned ones and fall back to all drawable fishes if there are none.
// With A owned, B unowned and C locked they get only B; once B is owned too, they get A and B. The
// other behaviours get A and B from the start.
std::vector<SpecialFishModel*> SpecialFishByRarityRewardController::Candidates(
    const SpecialFishRarity& rarity, SpecialFishByRarityReward::EOwnedBehaviour behaviour)
{
    using EOwnedBehaviour = SpecialFishByRarityReward::EOwnedBehaviour;
    // Applies in both passes, so the fallback never brings back a locked fish or one that is not
    // pickable.
    const auto drawable = [](const SpecialFishModel* fish) {
        return fish->PickableAsReward() && !SpecialFishesPickerContext::IsLocked(*fish);
    };
    std::vector<SpecialFishModel*> candidates;
    if (behaviour == EOwnedBehaviour::PickOtherIfIsPossible
        || behaviour == EOwnedBehaviour::PickOtherOrAlternativeReward)
    {
        for (SpecialFishModel* fish : rarity.Fishes())
        {
            if (drawable(fish) && !fish->Owned())
            {
                candidates.push_back(fish);
            }
        }
        if (!candidates.empty())
        {
            return candidates;
        }
    }
    for (SpecialFishModel* fish : rarity.Fishes())
    {
        if (drawable(fish))
        {
            candidates.push_back(fish);
        }
    }
    return candidates;
}

// Built on first use and then kept, so the alternative shown beforehand is the one taken; building
// it twice could draw a different fish if the alternative is random as well. This object keeps
// ownership of the returned pointer, which is null when there is no alternative.
Framework::IRewardController* SpecialFishByRarityRewardController::AlternativeRewardController()
{
    if (!_alternativeRewardController)
    {
        if (Framework::IReward* alternative = _reward.AlternativeRewardIfOwned())
        {
            _alternativeRewardController = alternative->GetController();
        }
    }
    return _alternativeRewardController.get();
}

// Reads the owned flag at each call, so the answer can change if the fish becomes owned between
// the draw and Take.
bool SpecialFishByRarityRewardController::TakeAlternativeReward() const
{
    return _pickedFish.Owned()
        && _reward.OwnedBehaviour() == SpecialFishByRarityReward::EOwnedBehaviour::PickAnywayButTakeAlternativeReward;
}

void SpecialFishByRarityRewardController::Take()
{
    // The alternative replaces the fish and is not added to it. If there is none, the owned fish
    // is not granted again and only a warning is logged.
    if (TakeAlternativeReward())
    {
        if (Framework::IRewardController* alternative = AlternativeRewardController())
        {
            alternative->Take();
            // Set only once the alternative has really been taken, not when it is merely due.
            _alternativeRewardTaken = true;
        }
        else
        {
            Framework::Log::Warn(
                "SpecialFishByRarityRewardController",
                "{0} is owned and there is no alternative reward",
                _pickedFish.Key());
        }
        return;
    }
    OwnThrough(_reward.Module(), _pickedFish);
}

bool SpecialFishByRarityRewardConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("specialFishesModule", specialFishesModule)("rarity", rarity)("ownedBehaviour", ownedBehaviour);
    // Get casts this number straight to the enum, so a value outside the range has to be stopped
    // here: 4 makes the whole read fail.
    if (ownedBehaviour < 0 || ownedBehaviour > 3)
    {
        data.Child("ownedBehaviour").Error("the owned behaviour must be 0 to 3");
        fields.Fail();
    }
    alternativeRewardIfOwned = Framework::RewardConfig::Read(data.Child("alternativeRewardIfOwned"));
    return fields.Ok();
}

// Uses the same keys as Read, so a change to one has to be made in both or saved records will not
// load back.
void SpecialFishByRarityRewardConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("specialFishesModule", specialFishesModule);
    data.Write("rarity", rarity);
    data.Write("ownedBehaviour", ownedBehaviour);
    WriteNested(data, "alternativeRewardIfOwned", alternativeRewardIfOwned);
}

std::unique_ptr<Framework::IReward> SpecialFishByRarityRewardConfig::Get() const
{
    // The cast has no check of its own and relies on the range test in Read; a record filled by
    // hand must hold 0 to 3.
    return std::make_unique<SpecialFishByRarityReward>(
        SpecialFishesModuleBinding::Find(specialFishesModule),
        rarity,
        static_cast<SpecialFishByRarityReward::EOwnedBehaviour>(ownedBehaviour),
        BuildAlternative(alternativeRewardIfOwned, "SpecialFishByRarityReward.alternativeRewardIfOwned"));
}

} // namespace Game
