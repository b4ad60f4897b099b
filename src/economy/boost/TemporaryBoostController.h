#pragma once

#include "platform/core/Event.h"
#include "platform/time/Scheduler.h"

#include <memory>

namespace Economy::Generators {
class GeneratorsController;
}

namespace Economy::Boost {

class TemporaryBoostModule;

/// Runs the boost: adds boost time, applies the factor to every floor while time is left and
/// divides it out when the time runs out (checked every 0.1 s of real time), and gives the
/// offline income its boosted share. Times are seconds on the engine's real-time clock since
/// start-up. Main thread only.
class TemporaryBoostController final
{
public:
    /// How often a running boost looks at its end, in real seconds.
    static constexpr double kEndCheckInterval = 0.1;

    /// Takes the settings' factor and the end of a boost that the save record holds (its time
    /// left capped by the settings).
    explicit TemporaryBoostController(TemporaryBoostModule& context);
    ~TemporaryBoostController();
    TemporaryBoostController(const TemporaryBoostController&) = delete;
    TemporaryBoostController& operator=(const TemporaryBoostController&) = delete;

    /// Applies a loaded boost that is still running (no event is raised) and starts giving the
    /// offline income its boosted share.
    void Init();
    /// Starts a boost of `duration` seconds, or extends the running one (within the settings'
    /// cap). A duration that is not a positive number of seconds is ignored (logged).
    void AddActiveBoost(float duration);
    /// Raises the factor; while a boost runs the floors carry the new factor at once, otherwise
    /// it applies from the next boost. A factor that would not stay positive is refused (logged).
    void IncrementPowerMultiplier(float increment);

    float PowerMultiplier() const { return _powerMultiplier; }

    /// The running boost's end; 0 when no boost was loaded or added; negative after loading a
    /// boost that ended long before start-up.
    double ActiveBoostEndTime() const { return _activeBoostEndTime; }

    bool IsBoostActive() const;
    /// Seconds of boost left; 0 when none runs.
    double RemainingTime() const;

    /// What the offline income of `offlineSeconds` away is multiplied by: the factor for the
    /// share of that time the boost ran (counted from the start of the time away, within the
    /// offline cap); 1 when no boost ran.
    double OfflineRewardFactor(float offlineSeconds) const;

    /// Raised when a boost starts from no boost and when it ends; not when time is added to a
    /// running boost.
    Platform::Sink<> OnActiveBoostChange() { return Platform::Sink<>(_onActiveBoostChange); }

    /// Raised after every addition of boost time with the duration asked for (before the cap).
    Platform::Sink<float> OnActiveBoostAdded() { return Platform::Sink<float>(_onActiveBoostAdded); }

    /// Stops the end check and the offline share, takes the factor off the floors it was
    /// applied to and drops every subscriber. Safe to call twice.
    void Dispose();

private:
    static double Now();
    Generators::GeneratorsController* Generators() const;
    void ApplyFactor();
    void RemoveFactor();
    void StartEndCheck();
    void CheckEnd();
    void EndBoost(bool save);
    void Save();
    void OnBeforeOfflineRewardEarn(float offlineSeconds, double& reward) const;

    TemporaryBoostModule& _context;
    float _powerMultiplier;
    double _activeBoostEndTime = 0.0;
    // Whether _activeBoostEndTime holds a real end (loaded or added): the offline share needs one.
    bool _hasBoostEndTime = false;
    // The factor the floors carry now (0 when none), and the life of the tower it went to: a
    // tower built again after a new set-up of its module starts without it.
    double _appliedFactor = 0.0;
    std::weak_ptr<const bool> _appliedTower;
    Platform::ScheduleHandle _activeBoostCoroutine;
    Platform::Subscription _offlineSubscription;
    Platform::Event<> _onActiveBoostChange;
    Platform::Event<float> _onActiveBoostAdded;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

} // namespace Economy::Boost
