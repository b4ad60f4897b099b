#pragma once

#include "framework/blocks/IConfigRecord.h"

#include <memory>

namespace Framework {

class IRewardConfig;
class IRewardController;

/// A data-driven reward: each grant goes through its own controller.
class IReward
{
public:
    virtual ~IReward() = default;
    virtual std::unique_ptr<IRewardController> GetController() = 0;
    virtual std::unique_ptr<IRewardConfig> GetConfig() const = 0;
};

/// Grants one reward.
class IRewardController
{
public:
    virtual ~IRewardController() = default;
    /// Whether an advert or a purchase may multiply this reward.
    virtual bool CanBeMultiplied() const = 0;
    virtual void Take() = 0;
    virtual void Take(float multiplier) = 0;
};

/// The data record of a reward.
class IRewardConfig : public IConfigRecord
{
public:
    virtual ~IRewardConfig() = default;
    virtual std::unique_ptr<IReward> Get() const = 0;
};

} // namespace Framework
