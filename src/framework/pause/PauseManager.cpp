/*
 * Turns application notifications into pause, resume and session events, and measures absence in
 * two ways. Within one process, `Pause` notes the engine time and `Resume` compares against it;
 * across processes, `Pause` stores a wall-clock timestamp in the preferences and `Start` compares
 * against that. Both use the same limit and raise the resume event before any session change.
 * `OnSingletonAwake` must run before `Start`, as it decides whether this copy is a duplicate that
 * stays silent.
 */
#include "framework/pause/PauseManager.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/FieldReader.h"
#include "platform/time/Clock.h"

#include <charconv>
#include <cmath>

namespace Framework {

namespace {
constexpr std::string_view kLogClass = "PauseManager";
/// Seconds from 1900-01-01 to 1970-01-01, both UTC.
constexpr double kSecondsFrom1900To1970 = 2208988800.0;

double RealNow()
{
    return Platform::Engine::Current().TimeSource().Now();
}
} // namespace

void PauseManager::SetAwayTimeBeforeChangeSession(float seconds)
{
    // Comparisons with NaN are false and nothing exceeds infinity, so either would stop new
    // sessions for good; a negative limit would start one on every return. Zero is accepted.
    if (!std::isfinite(seconds) || seconds < 0.0f)
    {
        Log::Error(
            kLogClass,
            "An away time of {0} s cannot end a session; keeping {1} s",
            seconds,
            _awayTimeBeforeChangeSession);
        return;
    }
    _awayTimeBeforeChangeSession = seconds;
}

void PauseManager::Deserialize(const Platform::FieldReader& fields)
{
    // Starts from the current value, so an absent field changes nothing and a refused one keeps
    // the earlier limit.
    float away = _awayTimeBeforeChangeSession;
    if (fields.Read("_awayTimeBeforeChangeSession", away))
    {
        SetAwayTimeBeforeChangeSession(away);
    }
}

std::string PauseManager::FormatTimestamp(double timestamp)
{
    char buffer[64];
    // to_chars ignores the locale: always a decimal point and no group separators.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), timestamp, std::chars_format::fixed);
    // Fixed notation writes out every digit, so a value such as 1e100 does not fit in the 64
    // characters and becomes "0".
    if (result.ec != std::errc())
    {
        return "0";
    }
    return std::string(buffer, result.ptr);
}

std::optional<double> PauseManager::ParseTimestamp(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    {
        text.remove_suffix(1);
    }
    if (text.empty())
    {
        return std::nullopt;
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "12abc" and "1,5" stop early and give nothing.
    // from_chars also accepts "inf" and "nan", hence the finite check.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

double PauseManager::CurrentTimestamp()
{
    return Platform::SaneUnixSeconds(Platform::Engine::Current().WallClock().UtcNowUnixSeconds())
        + kSecondsFrom1900To1970;
}

void PauseManager::OnSingletonAwake()
{
    if (Instance() != this)
    {
        // One pause manager per process: a second copy placed in a scene must not raise the
        // events twice.
        _isDuplicate = true;
        Log::Warn(kLogClass, "A second pause manager on '{0}' is ignored", GetGameObject().Name());
        return;
    }
    auto& application = Platform::Engine::Current().GetApplication();
    _pauseSubscription =
        application.OnPauseChanged().Subscribe([this](bool paused) { HandlePauseNotification(paused); });
    _quitSubscription = application.OnQuit().Subscribe([this]() { HandleQuit(); });
}

void PauseManager::Start()
{
    if (_isDuplicate)
    {
        return;
    }
    _isPaused = false;
    // Raised directly because `Resume` does nothing unless a pause came first.
    _onResume.Raise();

    auto& preferences = Platform::Engine::Current().GetPreferences();
    if (!preferences.HasKey(kLastSessionTimestampKey))
    {
        return;
    }
    const std::string stored = preferences.GetString(kLastSessionTimestampKey);
    const std::optional<double> lastSession = ParseTimestamp(stored);
    if (!lastSession)
    {
        // The next pause overwrites it.
        Log::Warn(kLogClass, "Ignored the unreadable last session timestamp '{0}'", stored);
        return;
    }
    // Exactly 1800 s away keeps the session under the default limit, 1801 s ends it. A stored time
    // ahead of the clock gives a negative gap and also keeps it.
    if (CurrentTimestamp() - *lastSession > static_cast<double>(_awayTimeBeforeChangeSession))
    {
        SetNewSession();
    }
}

void PauseManager::OnDestroy()
{
    _pauseSubscription.Reset();
    _quitSubscription.Reset();
}

void PauseManager::HandlePauseNotification(bool paused)
{
    // What the listeners save on the way to the pause is flushed with the pause's own saves.
    const Platform::AtomicFile::SaveRound round;
    // Raised before `_isPaused` changes, so listeners still read the old value from `IsPaused()`,
    // and also for repeated notifications that `Pause` or `Resume` then ignore.
    _onPauseChange.Raise(paused);
    if (paused)
    {
        Pause();
    }
    else
    {
        Resume();
    }
}

// When the application is already paused, only the change event is raised again; the timestamp of
// the earlier pause stays.
void PauseManager::HandleQuit()
{
    const Platform::AtomicFile::SaveRound round;
    _onPauseChange.Raise(true);
    Pause();
}

void PauseManager::Pause()
{
    if (_isPaused)
    {
        return;
    }
    // Set first so that `OnPause` listeners read the new state. The timestamp is handed to the
    // preferences before those listeners run.
    _isPaused = true;
    _pauseTime = RealNow();
    // The process may be suspended or killed right after a pause: everything saved here is
    // durable when the round ends, with one flush of the data folder for all of it.
    const Platform::AtomicFile::SaveRound round;
    auto& preferences = Platform::Engine::Current().GetPreferences();
    preferences.SetString(kLastSessionTimestampKey, FormatTimestamp(CurrentTimestamp()));
    preferences.Save();
    _onPause.Raise();
}

void PauseManager::Resume()
{
    if (!_isPaused)
    {
        return;
    }
    _isPaused = false;
    _onResume.Raise();
    // Paused at 100 s and resumed at 2000 s gives 1900 s, which is over the default 1800 and
    // starts a new session.
    if (RealNow() - _pauseTime > static_cast<double>(_awayTimeBeforeChangeSession))
    {
        SetNewSession();
    }
}

// The event is raised for each new session, though the flag is already true from the second one
// on.
void PauseManager::SetNewSession()
{
    _isNewSession = true;
    _onSessionChange.Raise();
}

} // namespace Framework
