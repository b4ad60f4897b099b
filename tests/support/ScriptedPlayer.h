#pragma once

#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"

#include <string>
#include <vector>

namespace App {
class GameHost;
}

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

/// A player for headless runs of the shipped game: between thinks it lets the game run; at each
/// think it plays the tower (as `PlayTowerFrame`, until nothing more is affordable), buys the
/// cheapest general improvement it can afford, takes the free spin of the wheel, takes the reward
/// of every completed mission and claims the daily ladder when it can. What it did is kept in order.
class ScriptedPlayer final
{
public:
    explicit ScriptedPlayer(App::GameHost& host)
        : _host(host)
    { }

    /// Plays `seconds` of game time, thinking every `thinkEvery` seconds.
    void Play(double seconds, double thinkEvery = 2.0);
    /// One think, without letting time pass.
    void Think();

    /// Keys of the missions whose reward was taken, in order.
    const std::vector<std::string>& MissionsRewarded() const { return _missionsRewarded; }

    int LadderClaims() const { return _ladderClaims; }

    int LevelsBought() const { return _levelsBought; }

    int Spins() const { return _spins; }

private:
    void CollectAndBuy();
    void TakeAllowances();
    void TakeMissions();
    void ClaimLadder();

    App::GameHost& _host;
    std::vector<std::string> _missionsRewarded;
    int _ladderClaims = 0;
    int _levelsBought = 0;
    int _spins = 0;
};

} // namespace Testing
