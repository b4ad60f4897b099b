/*
 * Runs one fishing trip from cast to payout. The constructor evaluates the depth and limit
 * equations once, so the settings must be set up before the trip is built. After that, the public
 * calls set the state through `SetState`, which tells the listeners, and catches gather in
 * `_rewards` until `EndFishing` pays them.
 */
#include "fishing/FishingGameController.h"

#include "fishing/FishingGameConfig.h"
#include "fishing/FishingGameModule.h"
#include "framework/log/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Fishing {

namespace {
constexpr std::string_view kLogClass = "FishingGameController";

// A missing equation counts as 0, which gives a catch limit or a depth of 0 without an error being
// logged.
double Evaluate(const Framework::IEquation* equation)
{
    return equation != nullptr ? equation->Calc({}) : 0.0;
}
} // namespace

FishingGameController::FishingGameController(FishingGameModule& context)
    : _context(context)
{
    const FishingGameSettings& settings = context.Settings();
    const double maxRewards = Evaluate(settings.MaxRewardsEquation());
    // Truncated toward zero, clamped into the integer range: converting a larger value is undefined.
    if (std::isnan(maxRewards))
    {
        Framework::Log::Error(
            kLogClass, "{0}: the catch limit is not a number; the first catch ends the trip", context.Key());
    }
    else
    {
        constexpr double kLow = std::numeric_limits<int32_t>::min();
        constexpr double kHigh = std::numeric_limits<int32_t>::max();
        // For example 4.9 becomes 4, -0.5 becomes 0 and 1e12 becomes 2147483647.
        _maxRewards = static_cast<int32_t>(std::clamp(std::trunc(maxRewards), kLow, kHigh));
    }
    const double depth = Evaluate(settings.FishingDepthEquation());
    if (!std::isfinite(depth) || depth < 0.0 || depth > FishingGameConfig::kMaxDepth)
    {
        Framework::Log::Error(
            kLogClass,
            "{0}: a fishing depth of {1} is out of the sea; the hook dives to the nearest depth it can",
            context.Key(),
            depth);
    }
    // NaN needs its own branch because clamping would not replace it. Otherwise 1500 becomes 1000
    // and -3 becomes 0.
    _fishingDepth =
        std::isnan(depth) ? 0.0f : static_cast<float>(std::clamp(depth, 0.0, double{FishingGameConfig::kMaxDepth}));
}

FishingGameController::~FishingGameController() = default;

void FishingGameController::SetState(EState state)
{
    if (state == _state)
    {
        return;
    }
    // Stored before the event is raised, so a listener that asks `State()` gets the new state.
    _state = state;
    _onStateChange.Raise(state);
}

void FishingGameController::LaunchHook()
{
    SetState(EState::Launch);
}

void FishingGameController::BeginFishing()
{
    SetState(EState::Fishing);
    _rewards.clear();
}

void FishingGameController::Reel()
{
    SetState(EState::Reel);
}

void FishingGameController::EndFishing()
{
    if (_state == EState::End)
    {
        return;
    }
    TakeRewards();
    SetState(EState::End);
}

void FishingGameController::TakeRewards()
{
    if (_rewardsTaken)
    {
        return;
    }
    // Set before the payout, so that a `Take` leading back here would not pay the list a second
    // time.
    _rewardsTaken = true;
    for (const auto& reward : _rewards)
    {
        reward->Take();
    }
}

void FishingGameController::AddReward(std::unique_ptr<Framework::IRewardController> controller)
{
    if (!controller)
    {
        return;
    }
    if (_state != EState::Fishing)
    {
        Framework::Log::Warn(kLogClass, "{0}: a catch outside the rise is not kept", _context.Key());
        return;
    }
    _rewards.push_back(std::move(controller));
    // Raised after the append, so listeners get a reference to the stored controller and
    // `MaxRewardsReached` already counts it.
    _onRewardAdd.Raise(*_rewards.back());
}

} // namespace Fishing
