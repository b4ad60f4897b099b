#pragma once

#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"

namespace Testing {

/// The tower's plainest player, shared by the headless tests, the benchmarks and the balance-table
/// tool. Each call is one frame of play: it collects every waiting batch, then buys one level of
/// the cheapest floor among the owned ones and the first floor not yet owned, when the coins allow
/// it. Answers the floor it upgraded, or null.
inline Economy::Generators::Generator*
PlayTowerFrame(Economy::Generators::GeneratorsController& tower, const Economy::CurrencyController& coins)
{
    Economy::Generators::Generator* cheapest = nullptr;
    for (const auto& floor : tower.Generators())
    {
        if (floor->CurrencyStored() != 0.0)
        {
            floor->Collect();
        }
        if (cheapest == nullptr || floor->UpgradeCost() < cheapest->UpgradeCost())
        {
            cheapest = floor.get();
        }
        if (!floor->IsOwned())
        {
            break;
        }
    }
    if (cheapest == nullptr || coins.FrameCurrencyValue() < cheapest->UpgradeCost())
    {
        return nullptr;
    }
    (void)cheapest->Upgrade();
    return cheapest;
}

} // namespace Testing
