#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/blocks/IReward.h"
#include "framework/config/ConfigRecord.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/core/Event.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Framework {

/// Registers the framework's composite reward records.
void RegisterFrameworkRewards();

// --- Multiple rewards ---

/// Grants several rewards together. A slot may be empty (a record that was not valid); it keeps
/// its place so that positions match the record, and grants nothing.
class MultipleRewards final : public IReward
{
public:
    MultipleRewards() = default;

    explicit MultipleRewards(std::vector<std::unique_ptr<IReward>> rewards)
        : _rewards(std::move(rewards))
    { }

    const std::vector<std::unique_ptr<IReward>>& Rewards() const { return _rewards; }

    std::unique_ptr<IRewardController> GetController() override;
    std::unique_ptr<IRewardConfig> GetConfig() const override;

private:
    std::vector<std::unique_ptr<IReward>> _rewards;
};

/// Takes every reward of its model, each through its own controller.
class MultipleRewardsController final : public IRewardController
{
public:
    explicit MultipleRewardsController(MultipleRewards& rewards)
        : _rewards(rewards)
    { }

    /// One controller per reward (null for an empty slot): made on the first read and kept; a
    /// take replaces them with the ones it took.
    const std::vector<std::unique_ptr<IRewardController>>& RewardControllers();

    bool CanBeMultiplied() const override { return true; }

    void Take() override;
    void Take(float multiplier) override;

private:
    void TakeAll(const float* multiplier);

    MultipleRewards& _rewards;
    std::vector<std::unique_ptr<IRewardController>> _rewardControllers;
    bool _made = false;
};

/// The record: "rewards" (reward records).
class MultipleRewardsConfig final : public IRewardConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.MultipleRewardsConfig";

    std::vector<RewardConfig> rewards;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<IReward> Get() const override;
};

// --- Random reward ---

/// The record of one weighted entry: "rewardConfig", "chances", "cacheController".
struct RandomRewardChancesConfig
{
    RewardConfig rewardConfig;
    float chances = 0.0f;
    bool cacheController = false;

    bool Read(const Platform::FieldReader& data);
    void Write(Platform::FieldWriter& data) const;
};

/// One weighted entry of a random reward. A weight that is negative or not a number counts as 0.
class RandomRewardChances final : public IPickChances<IRewardController>
{
public:
    RandomRewardChances() = default;
    explicit RandomRewardChances(const RandomRewardChancesConfig& config);
    RandomRewardChances(std::unique_ptr<IReward> reward, float chances, bool cacheController);

    IReward* Reward() const { return _reward.get(); }

    float Chances() const override { return _chances; }

    bool CacheController() const { return _cacheController; }

    int Index() const { return _index; }

    void Setup(int index) { _index = index; }

    /// The entry's controller: the kept one when caching and one is kept, otherwise a new one
    /// (then kept). Null when the entry has no reward.
    IRewardController* RewardController();

    IRewardController* Pick() { return RewardController(); }

    RandomRewardChancesConfig GetConfig() const;

private:
    std::unique_ptr<IReward> _reward;
    float _chances = 0.0f;
    bool _cacheController = false;
    int _index = 0;
    std::unique_ptr<IRewardController> _rewardController;
};

/// Grants one of several rewards, picked by weight at each take.
class RandomReward final : public IReward
{
public:
    RandomReward() = default;

    explicit RandomReward(std::vector<std::unique_ptr<RandomRewardChances>> rewardsChances)
        : _rewardsChances(std::move(rewardsChances))
    { }

    const std::vector<std::unique_ptr<RandomRewardChances>>& RewardsChances() const { return _rewardsChances; }

    std::unique_ptr<IRewardController> GetController() override;
    std::unique_ptr<IRewardConfig> GetConfig() const override;

private:
    std::vector<std::unique_ptr<RandomRewardChances>> _rewardsChances;
};

/// Picks an entry at each take and takes its controller.
class RandomRewardController final : public IRewardController
{
public:
    explicit RandomRewardController(RandomReward& reward);

    RandomReward& Reward() const { return _reward; }

    /// The entry of the last take (null before the first).
    RandomRewardChances* PickedReward() const { return _pickedReward; }

    bool CanBeMultiplied() const override { return true; }

    void Take() override;
    void Take(float multiplier) override;

private:
    void TakeOne(const float* multiplier);

    RandomReward& _reward;
    RandomRewardChances* _pickedReward = nullptr;
};

/// The record: "rewardsChances" (weighted entries).
class RandomRewardConfig final : public IRewardConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.RandomRewardConfig";

    std::vector<RandomRewardChancesConfig> rewardsChances;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<IReward> Get() const override;
};

// --- Selective reward ---

/// Grants one of two rewards, chosen by a condition: the completed reward once it is met.
class SelectiveReward final : public IReward
{
public:
    SelectiveReward(
        std::unique_ptr<ICondition> selectCondition, std::unique_ptr<IReward> completedReward,
        std::unique_ptr<IReward> uncompletedReward);

    ICondition& SelectCondition() const { return *_selectCondition; }

    IReward& CompletedReward() const { return *_completedReward; }

    IReward& UncompletedReward() const { return *_uncompletedReward; }

    std::unique_ptr<IRewardController> GetController() override;
    std::unique_ptr<IRewardConfig> GetConfig() const override;

private:
    std::unique_ptr<ICondition> _selectCondition;
    std::unique_ptr<IReward> _completedReward;
    std::unique_ptr<IReward> _uncompletedReward;
};

/// Watches the condition from its creation; a take grants the reward selected at that moment.
class SelectiveRewardController final : public IRewardController
{
public:
    explicit SelectiveRewardController(SelectiveReward& reward);
    ~SelectiveRewardController() override;

    IReward* SelectedReward() const { return _selectedReward; }

    IRewardController* SelectedRewardController() const { return _selectedRewardController.get(); }

    bool CanBeMultiplied() const override { return true; }

    void Take() override;
    void Take(float multiplier) override;

    /// Called when the selection switches to the completed reward.
    std::function<void()> OnRewardChange;

private:
    void ConditionCompleted();
    void MakeSelectedController();

    SelectiveReward& _reward;
    std::unique_ptr<IConditionController> _conditionController;
    Platform::Subscription _completeSubscription;
    IReward* _selectedReward = nullptr;
    std::unique_ptr<IRewardController> _selectedRewardController;
};

/// The record: "selectCondition", "completedReward", "uncompletedReward".
class SelectiveRewardConfig final : public IRewardConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.SelectiveRewardConfig";

    ConditionConfig selectCondition;
    RewardConfig completedReward;
    RewardConfig uncompletedReward;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    /// Null (logged) when one of the three nested records cannot be built.
    std::unique_ptr<IReward> Get() const override;
};

} // namespace Framework
