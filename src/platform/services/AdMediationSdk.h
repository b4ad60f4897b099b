#pragma once

#include "platform/core/Event.h"
#include "platform/services/ServicesSwitches.h"
#include "platform/time/Scheduler.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Platform {

/// The two advert formats the game shows.
enum class EAdFormat : int
{
    Interstitial = 0,
    Rewarded = 1,
};

/// What the advert service tells about a paid advert.
struct AdInfo
{
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    double revenue = 0.0;
};

/// Shows an advert that is playing: in a window a short panel, headless nothing. The advert
/// service calls `Show` when an advert starts and `Hide` when it ends.
class IAdPresenter
{
public:
    virtual ~IAdPresenter() = default;
    virtual void Show(EAdFormat format, double duration) = 0;
    /// Seconds left are shown by the presenter itself; called every frame while it shows.
    virtual void Tick(double secondsLeft) = 0;
    virtual void Hide() = 0;
};

/// The advert mediation service on a desktop. Loads take `adLoadDelay` seconds and fail without
/// network or fill; a shown advert plays for `adDuration` seconds (a rewarded one earns its
/// reward then) and can be closed early, without reward, with `CloseShowingAd`. Every shown
/// advert is a paid impression of revenue 0. Notices come on the main thread, on later frames.
/// Main thread only.
class AdMediationSdk final
{
public:
    using UnitEvent = Event<EAdFormat, std::string>;

    explicit AdMediationSdk(const ServicesSwitches& switches);
    ~AdMediationSdk();
    AdMediationSdk(const AdMediationSdk&) = delete;
    AdMediationSdk& operator=(const AdMediationSdk&) = delete;

    void SetSdkKey(std::string key) { _sdkKey = std::move(key); }

    /// The identifier passed with advert requests; empty means none.
    void SetUserId(std::string userId) { _userId = std::move(userId); }

    const std::string& UserId() const { return _userId; }

    void SetHasUserConsent(bool consent) { _consent = consent; }

    bool HasUserConsent() const { return _consent; }

    /// Asks the viewer whether adverts may be personalised; `answer` gets the answer on a later
    /// frame once the viewer has given one (the "adConsent" switch plays the viewer here; without
    /// it the question stays open and `answer` is never called).
    void AskForConsent(std::function<void(bool consent)> answer, const Object* owner = nullptr);

    /// Starts the service; OnSdkInitialized follows on a later frame.
    void Initialize();

    bool IsInitialized() const { return _initialized; }

    bool IsReady(EAdFormat format, const std::string& unit) const;
    void Load(EAdFormat format, const std::string& unit);
    /// Shows a loaded advert; one that is not loaded (or, by the switches, fails) raises the
    /// display-failed notice.
    void Show(EAdFormat format, const std::string& unit, const std::string& placement);

    bool IsShowing() const { return _showing.has_value(); }

    /// The viewer closes the playing advert now: a rewarded advert earns nothing.
    void CloseShowingAd();

    /// The panel that shows adverts in a window; null shows nothing.
    void SetPresenter(IAdPresenter* presenter) { _presenter = presenter; }

    Sink<> OnSdkInitialized() { return Sink<>(_onSdkInitialized); }

    Sink<EAdFormat, std::string> OnLoaded() { return Sink<EAdFormat, std::string>(_onLoaded); }

    Sink<EAdFormat, std::string> OnLoadFailed() { return Sink<EAdFormat, std::string>(_onLoadFailed); }

    Sink<EAdFormat, std::string> OnDisplayed() { return Sink<EAdFormat, std::string>(_onDisplayed); }

    Sink<EAdFormat, std::string> OnDisplayFailed() { return Sink<EAdFormat, std::string>(_onDisplayFailed); }

    Sink<EAdFormat, std::string> OnHidden() { return Sink<EAdFormat, std::string>(_onHidden); }

    Sink<std::string> OnReceivedReward() { return Sink<std::string>(_onReceivedReward); }

    Sink<EAdFormat, std::string, AdInfo> OnRevenuePaid()
    {
        return Sink<EAdFormat, std::string, AdInfo>(_onRevenuePaid);
    }

    static const char* FormatName(EAdFormat format);

private:
    struct Showing
    {
        EAdFormat format;
        std::string unit;
        double timeLeft;
    };

    using Key = std::pair<int, std::string>;

    void Finish(bool completed);
    void CancelAll();

    const ServicesSwitches& _switches;
    std::string _sdkKey;
    std::string _userId;
    bool _consent = false;
    bool _initialized = false;
    std::map<Key, bool> _ready;
    std::map<Key, ScheduleHandle> _loading;
    std::optional<Showing> _showing;
    ScheduleHandle _tickHandle;
    uint64_t _generation = 0;
    IAdPresenter* _presenter = nullptr;
    Event<> _onSdkInitialized;
    UnitEvent _onLoaded;
    UnitEvent _onLoadFailed;
    UnitEvent _onDisplayed;
    UnitEvent _onDisplayFailed;
    UnitEvent _onHidden;
    Event<std::string> _onReceivedReward;
    Event<EAdFormat, std::string, AdInfo> _onRevenuePaid;
};

} // namespace Platform
