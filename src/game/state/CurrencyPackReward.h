#pragma once

#include "framework/blocks/IReward.h"
#include "platform/core/Object.h"

namespace Game {

class CurrencyPack;
class ShopModule;

/// A currency pack given as a reward (the free pack). It has no record form: `GetConfig` logs an
/// error and answers nothing.
class CurrencyPackReward final : public Framework::IReward
{
public:
    CurrencyPackReward(ShopModule* shopModule, CurrencyPack* currencyPack);

    ShopModule* Shop() const { return _shopModule.Get(); }

    CurrencyPack* Pack() const { return _currencyPack.Get(); }

    std::unique_ptr<Framework::IRewardController> GetController() override;
    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override;

private:
    Platform::Ref<ShopModule> _shopModule;
    Platform::Ref<CurrencyPack> _currencyPack;
};

/// Buys the pack through the shop, with the multiplier.
class CurrencyPackRewardController final : public Framework::IRewardController
{
public:
    explicit CurrencyPackRewardController(CurrencyPackReward& reward)
        : _reward(reward)
    { }

    bool CanBeMultiplied() const override { return true; }

    void Take() override { Take(1.0f); }

    void Take(float multiplier) override;

private:
    CurrencyPackReward& _reward;
};

} // namespace Game
