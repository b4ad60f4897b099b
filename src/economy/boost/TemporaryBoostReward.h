#pragma once

#include "economy/boost/TemporaryBoostModuleLookup.h"
#include "framework/blocks/IReward.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace Economy::Boost {

class TemporaryBoostModule;

/// A reward of boost time (a rewarded video, a shop pack).
class TemporaryBoostReward final : public Framework::IReward
{
public:
    /// `moduleKey` is kept for the record when the module itself is missing.
    TemporaryBoostReward(TemporaryBoostModule* module, std::string moduleKey, float duration);

    /// Null when there is no such module or it is gone.
    TemporaryBoostModule* GetTemporaryBoostModule() const { return _temporaryBoostModule->Module(); }

    float Duration() const { return _duration; }

    std::unique_ptr<Framework::IRewardController> GetController() override;
    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override;

private:
    std::shared_ptr<TemporaryBoostModuleBinding> _temporaryBoostModule;
    float _duration;
};

/// Grants the boost time of one reward. The reward outlives its controllers.
class TemporaryBoostRewardController final : public Framework::IRewardController
{
public:
    explicit TemporaryBoostRewardController(TemporaryBoostReward& reward);

    const TemporaryBoostReward& Reward() const { return _reward; }

    bool CanBeMultiplied() const override { return true; }

    /// Adds the reward's duration to the boost; lost (logged) while the module is not set up.
    void Take() override;
    /// Adds `multiplier` times the duration.
    void Take(float multiplier) override;

private:
    TemporaryBoostReward& _reward;
};

/// The record of a boost-time reward: {"temporaryBoostModule": module key, "duration": seconds}.
class TemporaryBoostRewardConfig final : public Framework::IRewardConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.TemporaryBoost.TemporaryBoostRewardConfig";

    std::string temporaryBoostModule;
    float duration = 0.0f;

    std::string_view TypeName() const override { return kTypeName; }

    /// Refuses (false, logged) a duration that is not a number of seconds, 0 or more.
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    /// The model, with the module of that key (none, logged, when there is no such module).
    std::unique_ptr<Framework::IReward> Get() const override;
};

} // namespace Economy::Boost
