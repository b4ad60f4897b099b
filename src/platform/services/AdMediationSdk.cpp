/*
 * Plays the part of an advert service with timers: the switches decide whether loads fill, shows
 * fail and consent is given, and listeners hear of it through events. Load marks a format and unit
 * ready after a delay, Show uses that readiness up and counts the advert down frame by frame, and
 * Finish ends it, whether it ran out or was closed early. Timers that capture this object are
 * tracked by handle so that the destructor can cancel them.
 */
#include "platform/services/AdMediationSdk.h"

#include "platform/core/LogSink.h"
#include "platform/services/IServiceHost.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "AdMediationSdk";
constexpr double kInitializeDelay = 0.1;
} // namespace

AdMediationSdk::AdMediationSdk(const ServicesSwitches& switches)
    : _switches(switches)
{ }

AdMediationSdk::~AdMediationSdk()
{
    CancelAll();
}

void AdMediationSdk::CancelAll()
{
    // The handles belong to the host whose generation was last recorded by Initialize, Load or
    // Show. With no host, or a different generation, they must not be given to the current
    // scheduler.
    if (!IServiceHost::HasCurrent() || ServiceHost().Generation() != _generation)
    {
        return;
    }
    auto& scheduler = ServiceHost().GetScheduler();
    for (auto& [key, handle] : _loading)
    {
        scheduler.Cancel(handle);
    }
    scheduler.Cancel(_tickHandle);
}

const char* AdMediationSdk::FormatName(EAdFormat format)
{
    return format == EAdFormat::Rewarded ? "REWARDED" : "INTER";
}

void AdMediationSdk::AskForConsent(std::function<void(bool consent)> answer, const Object* owner)
{
    // With no value in the switch, `answer` is never called, so a caller must not wait on it.
    if (!_switches.adConsent)
    {
        LogLine(ELogLevel::Notice, kLogClass, "Asked whether adverts may be personalised; no answer yet");
        return;
    }
    // Copied now, so the pending callback needs neither this object nor the switches. Its handle
    // is not kept, so CancelAll does not reach it.
    const bool consent = *_switches.adConsent;
    ServiceHost().GetScheduler().Delay(
        kInitializeDelay,
        [answer = std::move(answer), consent]() {
            LogLine(
                ELogLevel::Notice,
                kLogClass,
                consent ? "The viewer lets adverts be personalised"
                        : "The viewer does not let adverts be personalised");
            if (answer)
            {
                answer(consent);
            }
        },
        owner,
        ETimeKind::Real);
}

void AdMediationSdk::Initialize()
{
    auto& engine = ServiceHost();
    _generation = engine.Generation();
    LogLine(ELogLevel::Notice, kLogClass, "Starting the advert service");
    ScheduleHandle handle = engine.GetScheduler().Delay(
        kInitializeDelay,
        [this]() {
            _initialized = true;
            _onSdkInitialized.Raise();
        },
        nullptr,
        ETimeKind::Real);
    // Kept among the loads under a format of -1, so that CancelAll cancels the start-up timer with
    // them.
    _loading[Key{-1, std::string()}] = handle;
}

bool AdMediationSdk::IsReady(EAdFormat format, const std::string& unit) const
{
    // A lookup with find adds no entry; a unit that was never loaded is simply not ready.
    auto it = _ready.find(Key{static_cast<int>(format), unit});
    return it != _ready.end() && it->second;
}

void AdMediationSdk::Load(EAdFormat format, const std::string& unit)
{
    auto& engine = ServiceHost();
    _generation = engine.Generation();
    const Key key{static_cast<int>(format), unit};
    // A repeated call while the timer runs is dropped, so one pending load gives one result.
    // Readiness is not looked at: loading a ready advert starts a new timer.
    if (engine.GetScheduler().IsPending(_loading[key]))
    {
        return;
    }
    _loading[key] = engine.GetScheduler().Delay(
        _switches.adLoadDelay,
        [this, format, unit]() {
            // These switches are read when the delay ends, not when Load is called. A failure
            // leaves an earlier readiness as it was.
            if (!_switches.network || !_switches.adFill)
            {
                LogLine(ELogLevel::Notice, kLogClass, std::string("No ") + FormatName(format) + " advert to fill");
                _onLoadFailed.Raise(format, unit);
                return;
            }
            // Set before the event, so that a listener can call Show straight away.
            _ready[Key{static_cast<int>(format), unit}] = true;
            _onLoaded.Raise(format, unit);
        },
        nullptr,
        ETimeKind::Real);
}

void AdMediationSdk::Show(EAdFormat format, const std::string& unit, const std::string& placement)
{
    const Key key{static_cast<int>(format), unit};
    // A refused show also clears the readiness. If the same unit was loaded again while its advert
    // is still showing, a second Show loses that load, and the running advert goes on.
    if (_showing || !IsReady(format, unit) || _switches.adShowFails)
    {
        LogLine(ELogLevel::Notice, kLogClass, std::string("The ") + FormatName(format) + " advert cannot be shown");
        _ready[key] = false;
        _onDisplayFailed.Raise(format, unit);
        return;
    }
    // One load pays for one show; the next needs a new Load.
    _ready[key] = false;
    _showing = Showing{format, unit, _switches.adDuration};
    LogLine(
        ELogLevel::Notice,
        kLogClass,
        std::string("Showing a ") + FormatName(format) + " advert for the placement " + placement);
    if (_presenter != nullptr)
    {
        _presenter->Show(format, _switches.adDuration);
    }
    _onDisplayed.Raise(format, unit);
    _onRevenuePaid.Raise(format, unit, AdInfo{unit, FormatName(format), "Tidemoor House Ads", 0.0});
    auto& engine = ServiceHost();
    _generation = engine.Generation();
    _tickHandle = engine.GetScheduler().EveryFrame([this]() {
        // A listener to the events raised above may have closed the advert before this callback
        // existed; its first run then finds nothing showing and ends.
        if (!_showing)
        {
            return false;
        }
        // Unscaled time keeps the advert running whatever the game's time scale. With 1.0 s left
        // and frames of 0.4 s, the values are 0.6, 0.2 and -0.2, so the third frame ends it.
        _showing->timeLeft -= ServiceHost().GetTime().UnscaledDeltaTime();
        if (_showing->timeLeft <= 0.0)
        {
            // Finish empties `_showing`, so the code below must not run after it.
            Finish(true);
            return false;
        }
        if (_presenter != nullptr)
        {
            _presenter->Tick(_showing->timeLeft);
        }
        return true;
    });
}

void AdMediationSdk::CloseShowingAd()
{
    if (_showing)
    {
        // The countdown is stopped first, so it cannot go on to count down an advert that a
        // listener shows from within Finish.
        ServiceHost().GetScheduler().Cancel(_tickHandle);
        Finish(false);
    }
}

void AdMediationSdk::Finish(bool completed)
{
    // Needs an advert showing. The copy outlives the reset, which comes before the events so that
    // a listener may show the next advert.
    const Showing showing = *_showing;
    _showing.reset();
    if (_presenter != nullptr)
    {
        _presenter->Hide();
    }
    // The reward is raised before the hidden event, and only for a rewarded advert that ran to its
    // end.
    if (completed && showing.format == EAdFormat::Rewarded)
    {
        _onReceivedReward.Raise(showing.unit);
    }
    LogLine(
        ELogLevel::Notice,
        kLogClass,
        std::string("The ") + FormatName(showing.format) + (completed ? " advert ended" : " advert was closed early"));
    _onHidden.Raise(showing.format, showing.unit);
}

} // namespace Platform
