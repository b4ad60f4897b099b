/*
 * Lets a currency pack be handed out through the reward interface. The reward holds the shop
 * module and the pack, and its controller passes them to the shop's purchase call when taken.
 */
#include "game/state/CurrencyPackReward.h"

#include "framework/log/Log.h"
#include "game/state/CurrencyPack.h"
#include "game/state/ShopController.h"
#include "game/state/ShopModule.h"

namespace Game {

CurrencyPackReward::CurrencyPackReward(ShopModule* shopModule, CurrencyPack* currencyPack)
    : _shopModule(shopModule)
    , _currencyPack(currencyPack)
{ }

std::unique_ptr<Framework::IRewardController> CurrencyPackReward::GetController()
{
    // The controller refers back to this reward rather than copying it, so the reward must outlive
    // it.
    return std::make_unique<CurrencyPackRewardController>(*this);
}

std::unique_ptr<Framework::IRewardConfig> CurrencyPackReward::GetConfig() const
{
    Framework::Log::Error("CurrencyPackReward", "A currency pack reward has no record form");
    return nullptr;
}

void CurrencyPackRewardController::Take(float multiplier)
{
    ShopModule* shop = _reward.Shop();
    CurrencyPack* pack = _reward.Pack();
    // Either object, or the shop's controller, may be absent by the time the reward is taken.
    if (shop == nullptr || shop->Controller() == nullptr || pack == nullptr)
    {
        Framework::Log::Error("CurrencyPackRewardController", "No shop or pack to give; nothing is given");
        return;
    }
    shop->Controller()->PurchaseCurrencyPack(*pack, multiplier);
}

} // namespace Game
