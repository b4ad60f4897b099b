#pragma once

#include "framework/blocks/IReward.h"
#include "framework/config/ConfigRecord.h"
#include "framework/modules/ModuleBinding.h"

#include <memory>
#include <string>
#include <string_view>

namespace Game {

class SpecialFishModel;
class SpecialFishRarity;
class SpecialFishesModule;

using SpecialFishesModuleBinding = Framework::ModuleBinding<SpecialFishesModule>;

/// Hands out one named special fish, or the alternative reward when the fish is owned already
/// and one is set.
class SpecialFishReward final : public Framework::IReward
{
public:
    SpecialFishReward(
        SpecialFishesModule* specialFishesModule, SpecialFishModel* fish,
        std::unique_ptr<Framework::IReward> alternativeRewardIfOwned);
    /// From a record: the module is looked up by key and the fish found in it by key.
    SpecialFishReward(
        std::shared_ptr<SpecialFishesModuleBinding> specialFishesModule, std::string fishKey,
        std::unique_ptr<Framework::IReward> alternativeRewardIfOwned);

    SpecialFishesModule* Module() const;
    /// The fish, null while the module has not arrived or names no such fish.
    SpecialFishModel* Fish() const;

    Framework::IReward* AlternativeRewardIfOwned() const { return _alternativeRewardIfOwned.get(); }

    std::unique_ptr<Framework::IRewardController> GetController() override;
    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override;

private:
    std::shared_ptr<SpecialFishesModuleBinding> _specialFishesModule;
    SpecialFishModel* _fish = nullptr;
    std::string _fishKey;
    std::unique_ptr<Framework::IReward> _alternativeRewardIfOwned;
};

/// Owns the reward's fish; a multiplier changes nothing.
class SpecialFishRewardController final : public Framework::IRewardController
{
public:
    explicit SpecialFishRewardController(SpecialFishReward& reward)
        : _reward(reward)
    { }

    SpecialFishReward& Reward() const { return _reward; }

    bool CanBeMultiplied() const override { return false; }

    void Take() override;

    void Take(float) override { Take(); }

private:
    SpecialFishReward& _reward;
};

/// Record: "specialFishesModule" (module key), "fish" (fish key), "alternativeRewardIfOwned" (a
/// {"type", "data"} pair, empty for none).
class SpecialFishRewardConfig final : public Framework::IRewardConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.Tidemoor.SpecialFishRewardConfig";

    std::string specialFishesModule;
    std::string fish;
    Framework::RewardConfig alternativeRewardIfOwned;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IReward> Get() const override;
};

/// Draws a random fish of a rarity when its controller is built.
class SpecialFishByRarityReward final : public Framework::IReward
{
public:
    /// What to do when the fish drawn is owned already.
    enum class EOwnedBehaviour : int
    {
        PickAnyway = 0,
        PickAnywayButTakeAlternativeReward = 1,
        PickOtherIfIsPossible = 2,
        PickOtherOrAlternativeReward = 3,
    };

    SpecialFishByRarityReward(
        SpecialFishesModule* specialFishesModule, SpecialFishRarity* rarity, EOwnedBehaviour ownedBehaviour,
        std::unique_ptr<Framework::IReward> alternativeRewardIfOwned);
    SpecialFishByRarityReward(
        std::shared_ptr<SpecialFishesModuleBinding> specialFishesModule, std::string rarityKey,
        EOwnedBehaviour ownedBehaviour, std::unique_ptr<Framework::IReward> alternativeRewardIfOwned);

    SpecialFishesModule* Module() const;
    SpecialFishRarity* Rarity() const;

    EOwnedBehaviour OwnedBehaviour() const { return _ownedBehaviour; }

    Framework::IReward* AlternativeRewardIfOwned() const { return _alternativeRewardIfOwned.get(); }

    /// Draws a fish. The alternative's controller when the drawn fish is owned and the behaviour
    /// asks for it. With no fish to draw: the alternative's controller when there is one, else
    /// null (logged).
    std::unique_ptr<Framework::IRewardController> GetController() override;
    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override;

private:
    std::shared_ptr<SpecialFishesModuleBinding> _specialFishesModule;
    SpecialFishRarity* _rarity = nullptr;
    std::string _rarityKey;
    EOwnedBehaviour _ownedBehaviour = EOwnedBehaviour::PickAnyway;
    std::unique_ptr<Framework::IReward> _alternativeRewardIfOwned;
};

/// The fish drawn for one take of a `SpecialFishByRarityReward`.
class SpecialFishByRarityRewardController final : public Framework::IRewardController
{
public:
    SpecialFishByRarityRewardController(SpecialFishByRarityReward& reward, SpecialFishModel& pickedFish);

    SpecialFishModel& PickedFish() const { return _pickedFish; }

    /// The alternative's controller, built on first use; null without an alternative.
    Framework::IRewardController* AlternativeRewardController();

    bool AlternativeRewardTaken() const { return _alternativeRewardTaken; }

    /// The picked fish is owned and the behaviour gives the alternative instead.
    bool TakeAlternativeReward() const;

    bool CanBeMultiplied() const override { return false; }

    void Take() override;

    void Take(float) override { Take(); }

    /// The candidates of a draw by the rules of `behaviour`, in the rarity's order.
    static std::vector<SpecialFishModel*>
    Candidates(const SpecialFishRarity& rarity, SpecialFishByRarityReward::EOwnedBehaviour behaviour);

private:
    SpecialFishByRarityReward& _reward;
    SpecialFishModel& _pickedFish;
    std::unique_ptr<Framework::IRewardController> _alternativeRewardController;
    bool _alternativeRewardTaken = false;
};

/// Record: "specialFishesModule", "rarity" (rarity key), "ownedBehaviour" (int),
/// "alternativeRewardIfOwned" (a {"type", "data"} pair).
class SpecialFishByRarityRewardConfig final : public Framework::IRewardConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.Tidemoor.SpecialFishByRarityRewardConfig";

    std::string specialFishesModule;
    std::string rarity;
    int ownedBehaviour = 0;
    Framework::RewardConfig alternativeRewardIfOwned;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IReward> Get() const override;
};

} // namespace Game
