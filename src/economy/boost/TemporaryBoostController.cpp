/*
 * Keeps the end of the boost as a point on the real-time clock and keeps the generators' floors in
 * step with it. AddActiveBoost moves the end; a fresh start also applies the factor and schedules
 * CheckEnd, which calls EndBoost once the end has passed. _appliedFactor records what the floors
 * carry, so that the same value is taken off later even if _powerMultiplier has changed. The
 * constructor only restores the end, and Init must follow before a restored boost affects income.
 */
#include "economy/boost/TemporaryBoostController.h"

#include "economy/boost/TemporaryBoostModule.h"
#include "economy/boost/TemporaryBoostPersistenceManager.h"
#include "economy/boost/TemporaryBoostsSettings.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/OfflineGeneratorsController.h"
#include "framework/log/Log.h"
#include "framework/timers/TimeHelper.h"
#include "platform/app/Engine.h"

#include <algorithm>
#include <cmath>

namespace Economy::Boost {

namespace {
constexpr std::string_view kLogClass = "TemporaryBoostController";
}

TemporaryBoostController::TemporaryBoostController(TemporaryBoostModule& context)
    : _context(context)
    , _powerMultiplier(context.Settings().PowerMultiplier())
{
    TemporaryBoostPersistenceManager* persistence = context.Persistence();
    if (persistence == nullptr)
    {
        return;
    }
    const double end = persistence->Data().ActiveBoostEndTimestamp();
    if (!std::isfinite(end))
    {
        Framework::Log::Error(kLogClass, "the saved end of the boost ({0}) is not a time; no boost is restored", end);
        return;
    }
    // An end of zero or less counts as no saved boost, so _hasBoostEndTime stays false and the
    // offline factor stays 1.
    if (end <= 0.0)
    {
        return;
    }
    // The saved end is a timestamp while the running end uses the clock since start-up, so only
    // the difference carries over. With a saved end of 1000, a timestamp of 1300 and Now() at 5,
    // remaining is -300 and the end becomes -295. Such a past end is kept because
    // OfflineRewardFactor measures from it.
    double remaining = end - Framework::TimeHelper::GetTimestamp();
    const TemporaryBoostsSettings& settings = context.Settings();
    if (settings.UseMaxDuration())
    {
        // Also keeps a wall clock set back while the game was closed from lengthening the boost.
        remaining = std::min(remaining, static_cast<double>(settings.MaxDuration()));
    }
    _activeBoostEndTime = Now() + remaining;
    _hasBoostEndTime = true;
}

TemporaryBoostController::~TemporaryBoostController()
{
    Dispose();
}

double TemporaryBoostController::Now()
{
    return Framework::TimeHelper::RealtimeSinceStartup();
}

Generators::GeneratorsController* TemporaryBoostController::Generators() const
{
    Generators::GeneratorsModule* generators = _context.GetGeneratorsModule();
    return generators != nullptr ? generators->Controller() : nullptr;
}

bool TemporaryBoostController::IsBoostActive() const
{
    // At the exact moment of its end a boost is no longer active, yet the factor stays on the
    // floors until a later CheckEnd finds the end strictly in the past. AddActiveBoost deals with
    // a call that falls into this gap.
    return _activeBoostEndTime > Now();
}

double TemporaryBoostController::RemainingTime() const
{
    return std::max(0.0, _activeBoostEndTime - Now());
}

void TemporaryBoostController::Init()
{
    if (IsBoostActive())
    {
        // A tower built again since the factor went to it starts without it.
        if (_appliedFactor <= 0.0 || _appliedTower.expired())
        {
            // Cleared first because ApplyFactor returns early when the generators are not set up;
            // the old value would then claim a factor that no floor carries.
            _appliedFactor = 0.0;
            ApplyFactor();
        }
        StartEndCheck();
    }
    // Attached whatever was loaded: a boost started later in this run also earns its share of the
    // income paid at a resume. The share itself needs a known end (see OfflineRewardFactor).
    _offlineSubscription.Reset();
    Generators::GeneratorsModule* generators = _context.GetGeneratorsModule();
    if (generators != nullptr && generators->Offline() != nullptr)
    {
        _offlineSubscription = generators->Offline()->OnBeforeOfflineRewardEarn().Subscribe(
            [this](float offlineSeconds, double& reward) { OnBeforeOfflineRewardEarn(offlineSeconds, reward); });
    }
}

void TemporaryBoostController::AddActiveBoost(float duration)
{
    if (!std::isfinite(duration) || duration <= 0.0f)
    {
        Framework::Log::Warn(kLogClass, "a boost of {0} s is ignored", duration);
        return;
    }
    const TemporaryBoostsSettings& settings = _context.Settings();
    const double now = Now();
    const double seconds = static_cast<double>(duration);
    const double maxDuration = static_cast<double>(settings.MaxDuration());
    // Taken before any event is raised: a handler may destroy this controller, and after that no
    // member may be touched. This local copy can still be asked.
    std::weak_ptr<const bool> alive = _alive;
    if (IsBoostActive())
    {
        // The cap limits the time left plus the new time, not the new time alone. With a cap of
        // 600 and 500 s left, adding 200 s gives 700, so the end is set to now + 600; adding 50 s
        // simply gives 550.
        if (settings.UseMaxDuration() && (_activeBoostEndTime - now) + seconds > maxDuration)
        {
            _activeBoostEndTime = now + maxDuration;
        }
        else
        {
            _activeBoostEndTime += seconds;
        }
    }
    else
    {
        // EndBoost gets false because the save at the end of this method already covers the new
        // boost.
        if (_appliedFactor > 0.0)
        {
            // The time ran out since the last end check: end that boost before starting the new
            // one, so that the floors never carry the factor twice.
            EndBoost(false);
            if (alive.expired())
            {
                return;
            }
        }
        // Without generators this only logs an error: the boost time still runs, is announced and
        // is saved, but no income is multiplied.
        ApplyFactor();
        // The cap holds for the time left of every boost, the first one included: a boost is
        // never cut short by a restart.
        _activeBoostEndTime = now + (settings.UseMaxDuration() ? std::min(seconds, maxDuration) : seconds);
        _hasBoostEndTime = true;
        StartEndCheck();
        _onActiveBoostChange.Raise();
        if (alive.expired())
        {
            return;
        }
    }
    _onActiveBoostAdded.Raise(duration);
    if (alive.expired())
    {
        return;
    }
    Save();
}

void TemporaryBoostController::IncrementPowerMultiplier(float increment)
{
    // The sum is tested as well as the increment, since two finite floats can add up to infinity.
    const float raised = _powerMultiplier + increment;
    if (!std::isfinite(increment) || !std::isfinite(raised) || raised <= 0.0f)
    {
        Framework::Log::Warn(
            kLogClass, "a boost factor increment of {0} is ignored (the factor is {1})", increment, _powerMultiplier);
        return;
    }
    _powerMultiplier = raised;
    if (_appliedFactor <= 0.0 || _appliedTower.expired())
    {
        return;
    }
    Generators::GeneratorsController* generators = Generators();
    if (generators == nullptr)
    {
        return;
    }
    const double factor = static_cast<double>(raised);
    // The floors already carry the old factor, so only the ratio is sent. Going from 2 to 3 sends
    // 1.5, and 2 * 1.5 = 3. _appliedFactor must then become 3, or RemoveFactor would take off too
    // little.
    generators->AddGlobalPowerMultiplier(factor / _appliedFactor, true);
    _appliedFactor = factor;
}

double TemporaryBoostController::OfflineRewardFactor(float offlineSeconds) const
{
    // With no end known there is nothing to measure against: an end of 0 would count nearly the
    // whole time away as boosted.
    if (!_hasBoostEndTime || !std::isfinite(offlineSeconds) || offlineSeconds <= 0.0f)
    {
        return 1.0;
    }
    const double away = static_cast<double>(offlineSeconds);
    const double sinceEnd = Now() - _activeBoostEndTime;
    // The boost ended before the time away began, so none of that time was boosted.
    if (sinceEnd >= away)
    {
        return 1.0;
    }
    double counted = away;
    Generators::GeneratorsModule* generators = _context.GetGeneratorsModule();
    if (generators != nullptr && generators->Offline() != nullptr)
    {
        counted = std::min(counted, static_cast<double>(generators->Offline()->MaxOfflineTime()));
    }
    // An offline cap of zero would otherwise become the divisor below.
    if (!(counted > 0.0))
    {
        return 1.0;
    }
    const double factor = static_cast<double>(_powerMultiplier);
    const double boosted = away - sinceEnd;
    // Example with factor 2: away 1000 s, boost ended 300 s ago, offline cap 900 s. Then boosted
    // is 700 and counted is 900, which gives 1 + 700 * 1 / 900, about 1.78. If the boost is still
    // running, sinceEnd is negative, boosted exceeds counted and the full factor applies.
    if (boosted < counted)
    {
        return 1.0 + boosted * (factor - 1.0) / counted;
    }
    return factor;
}

void TemporaryBoostController::OnBeforeOfflineRewardEarn(float offlineSeconds, double& reward) const
{
    reward *= OfflineRewardFactor(offlineSeconds);
}

void TemporaryBoostController::ApplyFactor()
{
    Generators::GeneratorsModule* module = _context.GetGeneratorsModule();
    Generators::GeneratorsController* generators = module != nullptr ? module->Controller() : nullptr;
    if (generators == nullptr)
    {
        Framework::Log::Error(
            kLogClass, "{0}: the generators are not set up; the boost multiplies nothing", _context.Key());
        return;
    }
    const double factor = static_cast<double>(_powerMultiplier);
    generators->AddGlobalPowerMultiplier(factor, true);
    // Recorded only after the floors have taken the factor. The token is held weakly, so it
    // expires with that tower and shows later that there is nothing left to divide out.
    _appliedFactor = factor;
    _appliedTower = module->RuntimeToken();
}

void TemporaryBoostController::RemoveFactor()
{
    if (_appliedFactor <= 0.0)
    {
        return;
    }
    const double factor = _appliedFactor;
    // Cleared before the floors are touched, so a second call, such as Dispose after EndBoost,
    // takes nothing off again.
    _appliedFactor = 0.0;
    // Floors that never received the factor must not be divided by it: with factor 2, an income of
    // 10 would drop to 5.
    if (_appliedTower.expired())
    {
        return;
    }
    _appliedTower.reset();
    if (Generators::GeneratorsController* generators = Generators())
    {
        generators->SubstractGlobalPowerMultiplier(factor, true);
    }
}

void TemporaryBoostController::StartEndCheck()
{
    if (!Platform::Engine::HasCurrent())
    {
        return;
    }
    Platform::Scheduler& scheduler = Platform::Engine::Current().GetScheduler();
    // Cancelling first keeps a single check running when Init is called again. The check runs on
    // real time, like the clock the end is measured on.
    scheduler.Cancel(_activeBoostCoroutine);
    _activeBoostCoroutine = scheduler.Every(
        kEndCheckInterval, [this]() { CheckEnd(); }, &_context, Platform::ETimeKind::Real);
}

void TemporaryBoostController::CheckEnd()
{
    if (_activeBoostEndTime < Now())
    {
        EndBoost(true);
    }
}

void TemporaryBoostController::EndBoost(bool save)
{
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_activeBoostCoroutine);
    }
    // The factor comes off before the event, so that handlers already see unboosted floors.
    RemoveFactor();
    std::weak_ptr<const bool> alive = _alive;
    _onActiveBoostChange.Raise();
    if (save && !alive.expired())
    {
        Save();
    }
}

void TemporaryBoostController::Save()
{
    TemporaryBoostPersistenceManager* persistence = _context.Persistence();
    if (persistence == nullptr)
    {
        return;
    }
    std::weak_ptr<const bool> alive = _alive;
    // The save may finish after this controller is gone, so the token is tested before anything is
    // reached through this. The persistence manager is fetched again because the module may have
    // dropped it meanwhile.
    persistence->SaveAsync([this, alive](bool /*written*/) {
        // The record is filled from the boost at every save: once written it need not stay in memory.
        if (alive.expired())
        {
            return;
        }
        if (TemporaryBoostPersistenceManager* current = _context.Persistence())
        {
            current->Clear();
        }
    });
}

void TemporaryBoostController::Dispose()
{
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_activeBoostCoroutine);
    }
    _offlineSubscription.Reset();
    // Subscribers hear nothing of this removal: no event is raised before they are dropped, and
    // the end time keeps its value.
    RemoveFactor();
    _onActiveBoostChange.Clear();
    _onActiveBoostAdded.Clear();
}

} // namespace Economy::Boost
