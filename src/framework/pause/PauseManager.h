#pragma once

#include "framework/update/Singleton.h"
#include "platform/core/Event.h"

#include <optional>
#include <string>
#include <string_view>

namespace Framework {

/// Turns the application's pause, resume and quit notifications into the game's events, stores
/// when the player left ("LastSessionTimestamp") and decides when a return starts a new session:
/// after more than `_awayTimeBeforeChangeSession` seconds away. One for the whole process.
/// Field: "_awayTimeBeforeChangeSession" (seconds, 1800). Main thread only.
class PauseManager final : public GlobalSingleton<PauseManager>
{
public:
    static constexpr std::string_view kLastSessionTimestampKey = "LastSessionTimestamp";
    static constexpr float kDefaultAwayTimeBeforeChangeSession = 1800.0f;

    /// Raised first on every pause (true), resume (false) and quit (true) notification.
    Platform::Sink<bool> OnPauseChange() { return Platform::Sink<bool>(_onPauseChange); }

    /// A new session has begun.
    Platform::Sink<> OnSessionChange() { return Platform::Sink<>(_onSessionChange); }

    /// The application pauses or quits (once per real change).
    Platform::Sink<> OnPause() { return Platform::Sink<>(_onPause); }

    /// The application resumes, or has started.
    Platform::Sink<> OnResume() { return Platform::Sink<>(_onResume); }

    /// Once set, stays set for the rest of the process.
    bool IsNewSession() const { return _isNewSession; }

    bool IsPaused() const { return _isPaused; }

    float AwayTimeBeforeChangeSession() const { return _awayTimeBeforeChangeSession; }

    void SetAwayTimeBeforeChangeSession(float seconds);

    void Deserialize(const Platform::FieldReader& fields) override;

    /// Seconds since 1900-01-01 00:00 UTC as culture-invariant text (shortest round-trip form).
    static std::string FormatTimestamp(double timestamp);
    /// The number in culture-invariant text; nothing for anything else (also NaN, infinities).
    static std::optional<double> ParseTimestamp(std::string_view text);
    /// The wall clock now, in seconds since 1900-01-01 00:00 UTC.
    static double CurrentTimestamp();

protected:
    void OnSingletonAwake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandlePauseNotification(bool paused);
    void HandleQuit();
    void Pause();
    void Resume();
    void SetNewSession();

    float _awayTimeBeforeChangeSession = kDefaultAwayTimeBeforeChangeSession;
    bool _isNewSession = false;
    bool _isDuplicate = false;
    bool _isPaused = false;
    double _pauseTime = 0.0;
    Platform::Event<bool> _onPauseChange;
    Platform::Event<> _onSessionChange;
    Platform::Event<> _onPause;
    Platform::Event<> _onResume;
    Platform::Subscription _pauseSubscription;
    Platform::Subscription _quitSubscription;
};

} // namespace Framework
