/*
 * Implements three composite rewards: one grants all its parts, one grants a part picked by
 * weight, and one chooses between two by a condition. Each comes as a config record that is read
 * and written, a model built from it by `Get`, and a controller that grants it; `GetConfig` leads
 * from the model back to the record. Controllers work on the model they were made from, so the
 * model has to outlive them. Nested rewards go through the same steps, so composites can contain
 * one another.
 */
#include "framework/rewards/FrameworkRewards.h"

#include "framework/config/ConfigTypeRegistry.h"
#include "framework/config/RecordReader.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <cmath>

namespace Framework {

namespace {
/// Reads an array of nested records; false (logged) when the member is not an array.
template <typename TRecord, typename TRead>
bool ReadList(const Platform::FieldReader& data, std::string_view key, std::vector<TRecord>& out, TRead read)
{
    // Emptied first, so reading into a used record replaces its list. A missing or null member
    // then counts as an empty list, not as an error.
    out.clear();
    const Platform::FieldReader list = data.Child(key);
    if (!list.IsValid() || list.IsNull())
    {
        return true;
    }
    if (!list.IsArray())
    {
        list.Error("this member should be an array of records");
        return false;
    }
    bool ok = true;
    for (const Platform::FieldReader& item : list.Items())
    {
        TRecord record;
        // `read` stands on the left of `&&` so that it runs for every item, even after one has
        // failed. The failed record is still added, which keeps list positions equal to those in
        // the data.
        ok = read(item, record) && ok;
        out.push_back(std::move(record));
    }
    return ok;
}

// The record fills a writer of its own, which is then stored under `key`, so its field names
// cannot clash with those of the enclosing record.
template <typename TRecord>
void WriteNested(Platform::FieldWriter& data, std::string_view key, const TRecord& record)
{
    Platform::FieldWriter nested;
    record.Write(nested);
    data.Write(key, nested);
}

RewardConfig ReadRewardRecord(const Platform::FieldReader& field)
{
    return RewardConfig::Read(field);
}
} // namespace

// Covers the three records that stand as rewards by themselves. The weighted entry of a random
// reward is left out, as it is read only as part of its parent.
void RegisterFrameworkRewards()
{
    auto& records = ConfigTypeRegistry::Instance();
    records.Register<MultipleRewardsConfig>();
    records.Register<RandomRewardConfig>();
    records.Register<SelectiveRewardConfig>();
}

// --- Multiple rewards ---

std::unique_ptr<IRewardController> MultipleRewards::GetController()
{
    return std::make_unique<MultipleRewardsController>(*this);
}

std::unique_ptr<IRewardConfig> MultipleRewards::GetConfig() const
{
    auto config = std::make_unique<MultipleRewardsConfig>();
    for (const auto& reward : _rewards)
    {
        config->rewards.push_back(RewardConfig::FromModel(reward.get()));
    }
    return config;
}

// Makes the controllers on first request and keeps them. Slots match the reward list, with null
// where there is no reward. A later `Take` replaces them all, so pointers taken from this list do
// not survive it.
const std::vector<std::unique_ptr<IRewardController>>& MultipleRewardsController::RewardControllers()
{
    if (!_made)
    {
        _made = true;
        _rewardControllers.clear();
        for (const auto& reward : _rewards.Rewards())
        {
            _rewardControllers.push_back(reward ? reward->GetController() : nullptr);
        }
    }
    return _rewardControllers;
}

void MultipleRewardsController::Take()
{
    TakeAll(nullptr);
}

// The multiplier travels as a pointer, null meaning none, so that a plain `Take` reaches the parts
// as a plain `Take` and not as a multiplication by 1.
void MultipleRewardsController::Take(float multiplier)
{
    TakeAll(&multiplier);
}

void MultipleRewardsController::TakeAll(const float* multiplier)
{
    // Marks the list as made, so that `RewardControllers` afterwards returns the controllers that
    // did the granting instead of making new ones.
    _made = true;
    _rewardControllers.clear();
    // Sized up front to keep positions: rewards A, none, B give controller A, null, controller B.
    _rewardControllers.resize(_rewards.Rewards().size());
    for (size_t i = 0; i < _rewards.Rewards().size(); i++)
    {
        IReward* reward = _rewards.Rewards()[i].get();
        if (reward == nullptr)
        {
            continue;
        }
        // Made just before its own take, not all in advance, so a controller that examines the
        // state when constructed, as the selective one does with its condition, sees what the
        // earlier parts have granted.
        _rewardControllers[i] = reward->GetController();
        if (IRewardController* controller = _rewardControllers[i].get())
        {
            if (multiplier != nullptr)
            {
                controller->Take(*multiplier);
            }
            else
            {
                controller->Take();
            }
        }
    }
}

// The reader for single items reports success throughout, so this answers false only when
// "rewards" is present but not an array.
bool MultipleRewardsConfig::Read(const Platform::FieldReader& data)
{
    return ReadList(data, "rewards", rewards, [](const Platform::FieldReader& item, RewardConfig& record) {
        record = ReadRewardRecord(item);
        return true;
    });
}

void MultipleRewardsConfig::Write(Platform::FieldWriter& data) const
{
    std::vector<Platform::FieldWriter> list;
    for (const RewardConfig& reward : rewards)
    {
        Platform::FieldWriter item;
        reward.Write(item);
        list.push_back(std::move(item));
    }
    data.Write("rewards", list);
}

std::unique_ptr<IReward> MultipleRewardsConfig::Get() const
{
    std::vector<std::unique_ptr<IReward>> built;
    for (const RewardConfig& reward : rewards)
    {
        // An invalid record becomes an empty slot instead of being dropped, so the other rewards
        // keep their positions and can still be granted.
        built.push_back(reward.IsValid() ? reward.Get("MultipleRewards") : nullptr);
    }
    return std::make_unique<MultipleRewards>(std::move(built));
}

// --- Random reward ---

bool RandomRewardChancesConfig::Read(const Platform::FieldReader& data)
{
    // Refused before any field is read, so the entry keeps its initial values; `ReadList` still
    // adds it to the list.
    if (!data.IsObject())
    {
        data.Error("a weighted entry should be an object");
        return false;
    }
    RecordReader fields(data);
    fields("chances", chances);
    fields("cacheController", cacheController);
    rewardConfig = ReadRewardRecord(data.Child("rewardConfig"));
    // Reflects the two plain fields only. The outcome of reading the nested reward is not part of
    // this answer.
    return fields.Ok();
}

void RandomRewardChancesConfig::Write(Platform::FieldWriter& data) const
{
    WriteNested(data, "rewardConfig", rewardConfig);
    data.Write("chances", chances);
    data.Write("cacheController", cacheController);
}

RandomRewardChances::RandomRewardChances(const RandomRewardChancesConfig& config)
    : RandomRewardChances(
        config.rewardConfig.IsValid() ? config.rewardConfig.Get("RandomReward") : nullptr, config.chances,
        config.cacheController)
{ }

RandomRewardChances::RandomRewardChances(std::unique_ptr<IReward> reward, float chances, bool cacheController)
    : _reward(std::move(reward))
    , _chances(std::isfinite(chances) && chances > 0.0f ? chances : 0.0f)
    , _cacheController(cacheController)
{
    if (!(std::isfinite(chances) && chances >= 0.0f))
    {
        Log::Warn("RandomRewardChances", "A weight of {0} counts as 0", chances);
    }
}

// With caching on, the first controller is kept and returned again. With it off, each call makes a
// new one and destroys the last, so the pointer is good only until the next call.
IRewardController* RandomRewardChances::RewardController()
{
    if (_cacheController && _rewardController)
    {
        return _rewardController.get();
    }
    _rewardController = _reward ? _reward->GetController() : nullptr;
    return _rewardController.get();
}

RandomRewardChancesConfig RandomRewardChances::GetConfig() const
{
    RandomRewardChancesConfig config;
    config.rewardConfig = RewardConfig::FromModel(_reward.get());
    // Writes the corrected weight: an entry configured with -1 comes back as 0.
    config.chances = _chances;
    config.cacheController = _cacheController;
    return config;
}

std::unique_ptr<IRewardController> RandomReward::GetController()
{
    return std::make_unique<RandomRewardController>(*this);
}

std::unique_ptr<IRewardConfig> RandomReward::GetConfig() const
{
    auto config = std::make_unique<RandomRewardConfig>();
    for (const auto& entry : _rewardsChances)
    {
        // Entries are used without a null test, so the list must hold none;
        // `RandomRewardConfig::Get` keeps to this by constructing each entry.
        config->rewardsChances.push_back(entry->GetConfig());
    }
    return config;
}

RandomRewardController::RandomRewardController(RandomReward& reward)
    : _reward(reward)
{
    // Hands each entry its list position when the controller is made, ahead of any pick.
    for (size_t i = 0; i < reward.RewardsChances().size(); i++)
    {
        reward.RewardsChances()[i]->Setup(static_cast<int>(i));
    }
}

void RandomRewardController::Take()
{
    TakeOne(nullptr);
}

void RandomRewardController::Take(float multiplier)
{
    TakeOne(&multiplier);
}

void RandomRewardController::TakeOne(const float* multiplier)
{
    // The picker takes pointers to the interface, so the entries are gathered in a temporary list
    // that borrows them; the reward keeps ownership.
    std::vector<IPickChances<IRewardController>*> entries;
    for (const auto& entry : _reward.RewardsChances())
    {
        entries.push_back(entry.get());
    }
    // Casting back down is valid because each candidate came from the reward's own list of
    // `RandomRewardChances`.
    auto* picked = static_cast<RandomRewardChances*>(
        RandomHelper::PickWithChances(std::span<IPickChances<IRewardController>* const>(entries)));
    // No pick means nothing is granted, and `_pickedReward` still names the entry from an earlier
    // take, if there was one.
    if (picked == nullptr)
    {
        return;
    }
    _pickedReward = picked;
    IRewardController* controller = picked->RewardController();
    // An entry without a reward keeps its weight and can be picked. The take then grants nothing,
    // although the entry is already recorded as picked.
    if (controller == nullptr)
    {
        Log::Warn("RandomRewardController", "The picked entry {0} has no reward to grant", picked->Index());
        return;
    }
    if (multiplier != nullptr)
    {
        controller->Take(*multiplier);
    }
    else
    {
        controller->Take();
    }
}

bool RandomRewardConfig::Read(const Platform::FieldReader& data)
{
    return ReadList(
        data,
        "rewardsChances",
        rewardsChances,
        [](const Platform::FieldReader& item, RandomRewardChancesConfig& record) { return record.Read(item); });
}

void RandomRewardConfig::Write(Platform::FieldWriter& data) const
{
    std::vector<Platform::FieldWriter> list;
    for (const RandomRewardChancesConfig& entry : rewardsChances)
    {
        Platform::FieldWriter item;
        entry.Write(item);
        list.push_back(std::move(item));
    }
    data.Write("rewardsChances", list);
}

std::unique_ptr<IReward> RandomRewardConfig::Get() const
{
    std::vector<std::unique_ptr<RandomRewardChances>> entries;
    for (const RandomRewardChancesConfig& entry : rewardsChances)
    {
        entries.push_back(std::make_unique<RandomRewardChances>(entry));
    }
    return std::make_unique<RandomReward>(std::move(entries));
}

// --- Selective reward ---

SelectiveReward::SelectiveReward(
    std::unique_ptr<ICondition> selectCondition, std::unique_ptr<IReward> completedReward,
    std::unique_ptr<IReward> uncompletedReward)
    : _selectCondition(std::move(selectCondition))
    , _completedReward(std::move(completedReward))
    , _uncompletedReward(std::move(uncompletedReward))
{ }

std::unique_ptr<IRewardController> SelectiveReward::GetController()
{
    return std::make_unique<SelectiveRewardController>(*this);
}

std::unique_ptr<IRewardConfig> SelectiveReward::GetConfig() const
{
    auto config = std::make_unique<SelectiveRewardConfig>();
    config->selectCondition = ConditionConfig::FromModel(_selectCondition.get());
    config->completedReward = RewardConfig::FromModel(_completedReward.get());
    config->uncompletedReward = RewardConfig::FromModel(_uncompletedReward.get());
    return config;
}

SelectiveRewardController::SelectiveRewardController(SelectiveReward& reward)
    : _reward(reward)
    , _conditionController(reward.SelectCondition().GetController())
{
    // A true answer from `Start` means the condition is already met, so the completed reward is
    // selected and no subscription is made. A condition without a controller is treated as met
    // too.
    if (!_conditionController || _conditionController->Start())
    {
        _selectedReward = &reward.CompletedReward();
        if (_conditionController)
        {
            _conditionController->Dispose();
        }
        return;
    }
    _selectedReward = &reward.UncompletedReward();
    // The handler captures `this`, so the controller must stay at its address while subscribed.
    _completeSubscription =
        _conditionController->OnComplete().Subscribe([this](IConditionController&) { ConditionCompleted(); });
}

SelectiveRewardController::~SelectiveRewardController()
{
    // Unsubscribed before disposal and before the members go, so the handler cannot run on a
    // half-destroyed controller.
    _completeSubscription.Reset();
    if (_conditionController)
    {
        _conditionController->Dispose();
    }
}

void SelectiveRewardController::ConditionCompleted()
{
    // The subscription is dropped first, so the switch happens once. The selection changes before
    // `OnRewardChange` runs, so a listener that takes the reward straight away gets the completed
    // one.
    _completeSubscription.Reset();
    _selectedReward = &_reward.CompletedReward();
    // Disposed now but freed with this controller: it is still raising its completion.
    _conditionController->Dispose();
    if (OnRewardChange)
    {
        OnRewardChange();
    }
}

void SelectiveRewardController::MakeSelectedController()
{
    // Made anew for each take from the reward selected at that moment: a take before completion
    // grants the uncompleted reward, one after it the completed reward. The previous controller is
    // destroyed here.
    _selectedRewardController = _selectedReward->GetController();
}

void SelectiveRewardController::Take()
{
    MakeSelectedController();
    if (_selectedRewardController)
    {
        _selectedRewardController->Take();
    }
}

void SelectiveRewardController::Take(float multiplier)
{
    MakeSelectedController();
    if (_selectedRewardController)
    {
        _selectedRewardController->Take(multiplier);
    }
}

// Always answers true; a missing or unusable part comes to light in `Get`, which then builds
// nothing.
bool SelectiveRewardConfig::Read(const Platform::FieldReader& data)
{
    selectCondition = ConditionConfig::Read(data.Child("selectCondition"));
    completedReward = ReadRewardRecord(data.Child("completedReward"));
    uncompletedReward = ReadRewardRecord(data.Child("uncompletedReward"));
    return true;
}

void SelectiveRewardConfig::Write(Platform::FieldWriter& data) const
{
    WriteNested(data, "selectCondition", selectCondition);
    WriteNested(data, "completedReward", completedReward);
    WriteNested(data, "uncompletedReward", uncompletedReward);
}

std::unique_ptr<IReward> SelectiveRewardConfig::Get() const
{
    // The three parts are built before any is tested, so one pass attempts them all even if the
    // first fails.
    auto condition = selectCondition.Get("SelectiveReward.selectCondition");
    auto completed = completedReward.Get("SelectiveReward.completedReward");
    auto uncompleted = uncompletedReward.Get("SelectiveReward.uncompletedReward");
    // Unlike the multiple reward, this one accepts no gaps: the controller uses the condition and
    // both rewards by reference, without null tests.
    if (!condition || !completed || !uncompleted)
    {
        Log::Error("SelectiveRewardConfig", "A selective reward needs its condition and both rewards");
        return nullptr;
    }
    return std::make_unique<SelectiveReward>(std::move(condition), std::move(completed), std::move(uncompleted));
}

} // namespace Framework
