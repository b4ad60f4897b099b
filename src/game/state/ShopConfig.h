#pragma once

#include "framework/config/ConfigRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
class FieldReader;
}

namespace Game {

/// A time jump as remote configuration sends it: "time", "useMinReward", "priceConfig".
struct TimeJumpConfig
{
    int time = 0;
    bool useMinReward = false;
    Framework::PriceConfig priceConfig;

    bool Read(const Platform::FieldReader& data);
};

/// A currency pack as remote configuration sends it: "isFree", "inAppPurchasesModule",
/// "productKey", "economyModule", "currency", "rewardValue", "tag".
struct CurrencyPackConfig
{
    bool isFree = false;
    std::string inAppPurchasesModule;
    std::string productKey;
    std::string economyModule;
    std::string currency;
    int rewardValue = 0;
    uint32_t tag = 0;

    bool Read(const Platform::FieldReader& data);
};

/// The shop's catalogue as remote configuration sends it: "timeJumps", "hardCurrencyPacks",
/// "spinWheelTicketsPacks".
struct ShopConfig
{
    std::vector<TimeJumpConfig> timeJumps;
    std::vector<CurrencyPackConfig> hardCurrencyPacks;
    std::vector<CurrencyPackConfig> spinWheelTicketsPacks;

    bool Read(const Platform::FieldReader& data);
};

} // namespace Game
