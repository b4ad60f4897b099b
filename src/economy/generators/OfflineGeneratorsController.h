#pragma once

#include "platform/core/Event.h"

#include <optional>

namespace Economy::Generators {

class GeneratorsModule;

/// Pays the income that auto-collecting floors earned while the game was closed or paused, in
/// one sum: once when the scene's modules have loaded (time since the last save) and after
/// every pause. The time away is capped by `MaxOfflineTime`; listeners may change the sum
/// before the multiplier applies. Main thread only.
class OfflineGeneratorsController final
{
public:
    /// Copies the settings' offline multiplier and cap (after their remote overrides).
    explicit OfflineGeneratorsController(GeneratorsModule& context);
    ~OfflineGeneratorsController();
    OfflineGeneratorsController(const OfflineGeneratorsController&) = delete;
    OfflineGeneratorsController& operator=(const OfflineGeneratorsController&) = delete;

    /// Arms the payment at the end of loading and on every resume.
    void Init();
    void Dispose();

    /// The time away measured when the module started, used by the payment at the end of
    /// loading (so that the countdowns and the payment agree).
    void SetTimeAwayAtStart(float seconds) { _timeAwayAtStart = seconds; }

    /// Computes and pays the offline income; nothing is paid (and no event raised) when it is 0.
    void EarnOfflineReward(bool fromPause);
    /// What the offline income of `seconds` away would be now, before listeners and multiplier.
    double ComputeOfflineReward(float seconds, bool fromPause) const;

    void ImproveOfflineRewardMultiplier(float m);
    void ImproveOfflineTime(float seconds);

    float OfflineRewardMultiplier() const { return _offlineRewardMultiplier; }

    float MaxOfflineTime() const { return _maxOfflineTime; }

    /// Raised with the (uncapped) seconds away and the sum before it is paid; handlers may
    /// change the sum.
    Platform::Sink<float, double&> OnBeforeOfflineRewardEarn()
    {
        return Platform::Sink<float, double&>(_onBeforeOfflineRewardEarn);
    }

    /// Raised with the seconds away and the amount paid.
    Platform::Sink<float, double> OnOfflineRewardEarn() { return Platform::Sink<float, double>(_onOfflineRewardEarn); }

private:
    void OnPauseChange(bool paused);
    float CappedTime(float seconds) const;

    GeneratorsModule& _context;
    double _pauseTime = 0.0;
    bool _sawPause = false;
    float _offlineRewardMultiplier;
    float _maxOfflineTime;
    std::optional<float> _timeAwayAtStart;
    Platform::Subscription _loadCompleteSubscription;
    Platform::Subscription _pauseSubscription;
    Platform::Event<float, double&> _onBeforeOfflineRewardEarn;
    Platform::Event<float, double> _onOfflineRewardEarn;
};

} // namespace Economy::Generators
