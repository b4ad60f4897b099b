/*
 * Splits one reward into three parts: the reward holding the game state's binding, a controller
 * that grants it, and a config that stores it as a key. A config makes the reward, and the reward
 * makes controllers and new configs. The controller only borrows the reward, while the binding is
 * shared.
 */
#pragma once

#include "framework/blocks/IReward.h"

#include <memory>
#include <string>
#include <string_view>

namespace Game {

class GameStateBinding;
class GameStateModule;

/// Removes adverts for good: sets the no-adverts flag and saves the game state at once.
class RemoveAdsReward final : public Framework::IReward
{
public:
    // A null binding is accepted; GameState then returns null and the controller's Take skips the
    // save.
    explicit RemoveAdsReward(std::shared_ptr<GameStateBinding> gameStateModule);
    explicit RemoveAdsReward(GameStateModule* gameStateModule);

    GameStateModule* GameState() const;

    std::unique_ptr<Framework::IRewardController> GetController() override;
    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override;

private:
    std::shared_ptr<GameStateBinding> _gameStateModule;
};

/// Grants the removal; a multiplier changes nothing.
class RemoveAdsRewardController final : public Framework::IRewardController
{
public:
    explicit RemoveAdsRewardController(RemoveAdsReward& reward)
        : _action(reward)
    { }

    bool CanBeMultiplied() const override { return false; }

    void Take() override;

    // The factor is dropped because a flag cannot be granted more than once over.
    void Take(float) override { Take(); }

private:
    // Not owned; it must stay alive until the last Take.
    RemoveAdsReward& _action;
};

/// Record: "gameStateModule" (the module's key).
class RemoveAdsRewardConfig final : public Framework::IRewardConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.Tidemoor.RemoveAdsRewardConfig";

    std::string gameStateModule;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IReward> Get() const override;
};

} // namespace Game
