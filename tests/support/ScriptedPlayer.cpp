/*
 * Plays the game without a person: Play alternates between letting the host run and one Think,
 * which collects, buys and takes the rewards that are ready. Each step of a think looks its module
 * up again by key and passes when the module or its controller is not there. The tallies of spins,
 * missions and ladder claims go up only when the take answered something other than null.
 */
#include "support/ScriptedPlayer.h"

#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/Improvement.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/modules/ModulesManager.h"

#include <algorithm>
#include <cmath>

namespace Testing {

namespace {
/// The most purchases of one kind in one think, so that a think stays short.
constexpr int kMaxBuysPerThink = 40;

// Null when no module comes back for the key, when it is of another type or when it is not
// initialized yet; the callers treat the three alike.
template <typename T>
T* ModuleOf(std::string_view key)
{
    auto* module = dynamic_cast<T*>(Framework::ModulesManager::Get(key));
    return module != nullptr && module->IsInitialized() ? module : nullptr;
}
} // namespace

void ScriptedPlayer::Play(double seconds, double thinkEvery)
{
    // The last stretch is cut to what remains: 5 s with a think every 2 s runs 2, 2 and 1, with a
    // think after each. `thinkEvery` has to be above zero, or `played` would never grow.
    for (double played = 0.0; played < seconds && !_host.IsQuitting(); played += thinkEvery)
    {
        _host.RunFor(std::min(thinkEvery, seconds - played));
        Think();
    }
}

void ScriptedPlayer::Think()
{
    CollectAndBuy();
    TakeAllowances();
    TakeMissions();
    ClaimLadder();
}

void ScriptedPlayer::CollectAndBuy()
{
    auto* tower = ModuleOf<Economy::Generators::GeneratorsModule>("Generators");
    Economy::Generators::GeneratorsController* controller = tower != nullptr ? tower->Controller() : nullptr;
    if (controller == nullptr)
    {
        return;
    }
    for (const auto& floor : controller->Generators())
    {
        if (floor->Level() > 0 && !floor->AutoCollect() && floor->CurrencyStored() > 0.0)
        {
            floor->Collect();
        }
    }
    Economy::CurrencyController* coins = tower->PurchaseCurrency();
    // PlayTowerFrame picks the cheapest floor anew each time, since an upgrade can change the
    // costs, and answers null once the coins do not reach; that or the cap ends the loop.
    for (int i = 0; coins != nullptr && i < kMaxBuysPerThink; i++)
    {
        if (PlayTowerFrame(*controller, *coins) == nullptr)
        {
            break;
        }
        _levelsBought++;
    }
    auto* improvements = ModuleOf<Economy::Improvements::GeneralImprovementsModule>("GeneralImprovements");
    if (improvements == nullptr || improvements->Controller() == nullptr || improvements->PurchaseCurrency() == nullptr)
    {
        return;
    }
    for (int i = 0; i < kMaxBuysPerThink; i++)
    {
        // Only the front of the list is tried, and the list is read again on each round because a
        // purchase can change it. Any answer but Bought ends the loop, or the same entry could be
        // tried up to the cap.
        const auto& onSale = improvements->Controller()->CurrentImprovements();
        if (onSale.empty() || onSale.front()->PurchaseCost() > improvements->PurchaseCurrency()->FrameCurrencyValue()
            || improvements->Controller()->PurchaseImprovement(*onSale.front()) != Economy::EPurchaseResult::Bought)
        {
            break;
        }
    }
}

void ScriptedPlayer::TakeAllowances()
{
    auto* wheel = ModuleOf<Engagement::RewardedActions::TimerActionRewardedModule>("SpinWheel");
    if (wheel != nullptr && wheel->Controller() != nullptr && wheel->Controller()->CanTakeReward()
        && wheel->Controller()->TakeReward(false, 1.0f) != nullptr)
    {
        _spins++;
    }
}

void ScriptedPlayer::TakeMissions()
{
    auto* missions = ModuleOf<Engagement::Missions::MissionsModule>("Missions");
    Engagement::Missions::MissionsController* controller = missions != nullptr ? missions->Controller() : nullptr;
    // Each reward may draw a mission that is already complete: go round until none is left.
    for (int guard = 0; controller != nullptr && guard < 100; guard++)
    {
        Engagement::Missions::Mission* done = nullptr;
        // The search starts over after each reward, because taking one can change the list being
        // walked.
        for (const auto& mission : controller->CurrentMissions())
        {
            if (mission->Completed())
            {
                done = mission.get();
                break;
            }
        }
        if (done == nullptr)
        {
            return;
        }
        // Copied before the reward is taken, so that the record does not rely on the mission still
        // being there afterwards.
        const std::string key = done->Model() != nullptr ? done->Model()->Key() : std::string();
        done->View();
        if (controller->TakeMissionReward(*done) != nullptr)
        {
            _missionsRewarded.push_back(key);
        }
    }
}

void ScriptedPlayer::ClaimLadder()
{
    auto* ladder = ModuleOf<Engagement::DailyRewards::TimerActionProgresiveRewardModule>("DailyRewards");
    // The checks run left to right, so TakeReward is reached only when the controller says a
    // reward can be taken.
    if (ladder != nullptr && ladder->Controller() != nullptr && ladder->Controller()->CanTakeReward()
        && ladder->Controller()->TakeReward(1) != nullptr)
    {
        _ladderClaims++;
    }
}

} // namespace Testing
