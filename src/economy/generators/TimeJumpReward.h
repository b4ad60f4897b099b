#pragma once

#include "framework/blocks/IReward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Economy::Generators {

class GeneratorsModule;

/// A reward of a number of seconds of the tower's income, paid at once (sold in the shop, won
/// on the spin wheel).
class TimeJumpReward final : public Framework::IReward
{
public:
    TimeJumpReward(GeneratorsModule* module, int32_t time);

    GeneratorsModule* GetGeneratorsModule() const { return _generatorsModule; }

    int32_t Time() const { return _time; }

    std::unique_ptr<Framework::IRewardController> GetController() override;
    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override;
    /// What the reward would pay now (0 while the module has no tower).
    double GetReward() const;

private:
    GeneratorsModule* _generatorsModule;
    int32_t _time;
};

/// Grants one time jump; keeps what its last take paid.
class TimeJumpRewardController final : public Framework::IRewardController
{
public:
    explicit TimeJumpRewardController(TimeJumpReward& reward);

    const TimeJumpReward& Reward() const { return _reward; }

    /// The amount paid by the last take; 0 before.
    double RewardValue() const { return _rewardValue; }

    bool CanBeMultiplied() const override { return true; }

    void Take() override;
    /// Pays `multiplier` times the seconds (the product in single precision).
    void Take(float multiplier) override;

private:
    TimeJumpReward& _reward;
    double _rewardValue = 0.0;
};

/// The record of a time jump: {"generatorsModule": module key, "time": seconds}.
class TimeJumpRewardConfig final : public Framework::IRewardConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.Generators.TimeJumpRewardConfig";

    std::string generatorsModule;
    int time = 0;

    std::string_view TypeName() const override { return kTypeName; }

    /// Refuses (false, logged) a negative time.
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    /// The model, with the module of that key (none, logged, when there is no such module).
    std::unique_ptr<Framework::IReward> Get() const override;
};

} // namespace Economy::Generators
