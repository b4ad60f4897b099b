#pragma once

#include "engagement/piggybank/ImprovePiggyBankRewardAction.h"
#include "framework/blocks/IReward.h"

#include <memory>

namespace Engagement::PiggyBank {

class PiggyBankLevel;
class PiggyBankModule;

/// A level of the piggy bank as a reward: the purchase popup shows it beside the payout, and
/// taking it for the level after the current one cracks the bank. Made in code only; it has no
/// record.
class PiggyBankLevelReward final : public Framework::IReward
{
public:
    PiggyBankLevelReward(PiggyBankModule& module, int levelIndex);

    /// Null once the module is gone.
    PiggyBankModule* GetPiggyBankModule() const { return _module->Module(); }

    int LevelIndex() const { return _levelIndex; }

    std::unique_ptr<Framework::IRewardController> GetController() override;
    /// Logs an error and answers null: a piggy-bank level is not stored as data.
    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override;

private:
    std::shared_ptr<PiggyBankModuleBinding> _module;
    int _levelIndex;
};

/// Grants a piggy-bank level; it cannot be multiplied.
class PiggyBankLevelRewardController final : public Framework::IRewardController
{
public:
    explicit PiggyBankLevelRewardController(PiggyBankLevelReward& reward);

    const PiggyBankLevelReward& Reward() const { return _reward; }

    /// The level shown for the reward's index (the last level past the end); null while the
    /// bank is not set up or has no levels.
    PiggyBankLevel* GetPiggyBankLevel() const;

    bool CanBeMultiplied() const override { return false; }

    /// Cracks the bank when the reward's level is the next one; otherwise (already cracked for
    /// it, or another level) nothing happens.
    void Take() override;
    /// The multiplier is ignored.
    void Take(float multiplier) override;

private:
    PiggyBankLevelReward& _reward;
};

} // namespace Engagement::PiggyBank
