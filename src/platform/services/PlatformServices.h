#pragma once

#include "platform/services/ServicesSwitches.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Platform {

class AdMediationSdk;
class AnalyticsService;
class AppServicesPlatform;
class GamesService;
class InAppReview;
class LocalNotifications;
class PushMessagingService;

/// The phone services of the running engine, as desktop stand-ins driven by one set of
/// switches. Main thread only.
class PlatformServices final
{
public:
    PlatformServices(std::filesystem::path dataDir, ServicesSwitches switches);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    /// The services of the running engine: those installed for it, else stand-ins on the engine's
    /// data folder with the switches of its "services.json". Needs a running engine.
    static PlatformServices& Current();
    /// Installs the services of the running engine (a test's own switches); they serve until
    /// another set is installed or another engine runs.
    static PlatformServices& Install(std::unique_ptr<PlatformServices> services);

    ServicesSwitches& Switches() { return _switches; }

    const std::filesystem::path& DataDir() const { return _dataDir; }

    AppServicesPlatform& AppServices() { return *_appServices; }

    GamesService& Games() { return *_games; }

    PushMessagingService& Push() { return *_push; }

    AnalyticsService& Analytics() { return *_analytics; }

    AdMediationSdk& Ads() { return *_ads; }

    LocalNotifications& Notifications() { return *_notifications; }

    InAppReview& Review() { return *_review; }

    /// The device's unique identifier: made once and kept in "device-id.txt" in the data folder.
    const std::string& DeviceId();

private:
    std::filesystem::path _dataDir;
    ServicesSwitches _switches;
    std::unique_ptr<AppServicesPlatform> _appServices;
    std::unique_ptr<GamesService> _games;
    std::unique_ptr<PushMessagingService> _push;
    std::unique_ptr<AnalyticsService> _analytics;
    std::unique_ptr<AdMediationSdk> _ads;
    std::unique_ptr<LocalNotifications> _notifications;
    std::unique_ptr<InAppReview> _review;
    std::string _deviceId;
};

} // namespace Platform
