/*
 * Builds the set of platform services and keeps one set for the whole process, tied to the service
 * host's generation. Current creates the set on first use and replaces it when the host's
 * generation has changed, while Install puts in a ready-made one. Both share the slot below.
 */
#include "platform/services/PlatformServices.h"

#include "platform/services/AdMediationSdk.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AppServicesPlatform.h"
#include "platform/services/GamesService.h"
#include "platform/services/IServiceHost.h"
#include "platform/services/InAppReview.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/PushMessagingService.h"
#include "platform/services/RandomId.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace Platform {

namespace {
struct Installed
{
    uint64_t generation = 0;
    std::unique_ptr<PlatformServices> services;
};

Installed& Slot()
{
    static Installed s_installed;
    return s_installed;
}
} // namespace

PlatformServices::PlatformServices(std::filesystem::path dataDir, ServicesSwitches switches)
    : _dataDir(std::move(dataDir))
    , _switches(switches)
{
    // The services take the members because the `dataDir` parameter has already been moved from.
    _appServices = std::make_unique<AppServicesPlatform>(_switches);
    _games = std::make_unique<GamesService>(_switches, _dataDir);
    _push = std::make_unique<PushMessagingService>(_switches, _dataDir);
    _analytics = std::make_unique<AnalyticsService>(_dataDir);
    _ads = std::make_unique<AdMediationSdk>(_switches);
    _notifications = std::make_unique<LocalNotifications>(_switches, _dataDir);
    _review = std::make_unique<InAppReview>(_switches);
}

PlatformServices::~PlatformServices() = default;

// Fetched on first use and then kept in memory, so later calls return the same text.
const std::string& PlatformServices::DeviceId()
{
    if (_deviceId.empty())
    {
        _deviceId = KeptRandomId(_dataDir, "device-id.txt", "device identifier");
    }
    return _deviceId;
}

// Do not keep the reference across a change of generation: the old set is destroyed as soon as the
// new one is built.
PlatformServices& PlatformServices::Current()
{
    IServiceHost& engine = ServiceHost();
    Installed& slot = Slot();
    if (!slot.services || slot.generation != engine.Generation())
    {
        std::filesystem::path file;
        // Without a data folder there is no switches file to read, and default switches apply.
        if (!engine.DataDir().empty())
        {
            file = engine.DataDir() / ServicesSwitches::kFileName;
        }
        slot.services = std::make_unique<PlatformServices>(
            engine.DataDir(), file.empty() ? ServicesSwitches{} : ServicesSwitches::ReadFile(file));
        slot.generation = engine.Generation();
    }
    return *slot.services;
}

// `services` must not be null, as it is dereferenced for the result.
PlatformServices& PlatformServices::Install(std::unique_ptr<PlatformServices> services)
{
    Installed& slot = Slot();
    slot.services = std::move(services);
    // Without the present generation, the next Current would take the installed set for an
    // outdated one and replace it.
    slot.generation = ServiceHost().Generation();
    return *slot.services;
}

} // namespace Platform
