/*
 * Ties a notifications controller to the life cycle of its module. Set-up builds the controller
 * with this module as its context, initialisation starts it, and a stop disposes and drops it. The
 * settings and the four related modules come from asset fields or from the setters, and the
 * getters look them up again at each call, so a replaced reference is seen by the next caller.
 */
#include "engagement/notifications/NotificationsModule.h"

#include "economy/generators/GeneratorsModule.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/notifications/NotificationsController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/services/PlatformServices.h"

namespace Engagement::Notifications {

namespace {
// Reads through a typed pointer and then stores the result as the base class. A failed read leaves
// `out` as it was, so a missing field keeps an earlier reference.
template <typename T>
void ReadModule(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<Framework::Module>& out)
{
    T* module = nullptr;
    if (fields.ReadAsset(key, module))
    {
        out = module;
    }
}
} // namespace

// Defined here, where NotificationsController is a complete type, because the header only
// forward-declares it and unique_ptr needs the full type to delete it.
NotificationsModule::NotificationsModule() = default;

NotificationsModule::~NotificationsModule()
{
    // Members are destroyed in reverse order of declaration, which would take _defaultSettings
    // away before the controller. The explicit reset makes the controller go first, while
    // everything it can reach through its context still exists.
    _controller.reset();
}

void NotificationsModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    NotificationsSettings* settings = nullptr;
    if (fields.ReadAsset("_settings", settings))
    {
        _settings = settings;
    }
    ReadModule<Economy::Generators::GeneratorsModule>(fields, "_generators", _generators);
    ReadModule<DailyRewards::TimerActionProgresiveRewardModule>(fields, "_dailyRewards", _dailyRewards);
    ReadModule<RewardedActions::TimerActionRewardedModule>(fields, "_spinWheel", _spinWheel);
    ReadModule<Deals::DealsModule>(fields, "_deals", _deals);
}

// Falls back to the built-in delays, so callers need no null check. The reference may point into
// the asset, so ask again after SetSettings rather than keeping it.
const NotificationsSettings& NotificationsModule::Settings() const
{
    const NotificationsSettings* settings = _settings.Get();
    return settings != nullptr ? *settings : _defaultSettings;
}

Economy::Generators::GeneratorsModule* NotificationsModule::Generators() const
{
    // The cast gives null both for an empty reference and for a module of another type; the three
    // getters below behave the same way.
    return dynamic_cast<Economy::Generators::GeneratorsModule*>(_generators.Get());
}

DailyRewards::TimerActionProgresiveRewardModule* NotificationsModule::DailyRewards() const
{
    return dynamic_cast<DailyRewards::TimerActionProgresiveRewardModule*>(_dailyRewards.Get());
}

RewardedActions::TimerActionRewardedModule* NotificationsModule::SpinWheel() const
{
    return dynamic_cast<RewardedActions::TimerActionRewardedModule*>(_spinWheel.Get());
}

Deals::DealsModule* NotificationsModule::DealsModule() const
{
    return dynamic_cast<Deals::DealsModule*>(_deals.Get());
}

void NotificationsModule::SetModules(
    Economy::Generators::GeneratorsModule* generators, DailyRewards::TimerActionProgresiveRewardModule* dailyRewards,
    RewardedActions::TimerActionRewardedModule* spinWheel, Deals::DealsModule* deals)
{
    // All four are overwritten, so a null argument replaces an earlier reference too.
    _generators = generators;
    _dailyRewards = dailyRewards;
    _spinWheel = spinWheel;
    _deals = deals;
}

void NotificationsModule::RunSetup(Framework::Callback callback)
{
    // A repeated set-up retires the previous controller before the next one is built, so two never
    // run side by side.
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Warn("NotificationsModule", "{0} has no settings; the default delays are used", Key());
    }
    _controller =
        std::make_unique<NotificationsController>(*this, Platform::PlatformServices::Current().Notifications());
    if (callback)
    {
        callback();
    }
}

void NotificationsModule::RunInit(Framework::Callback callback)
{
    if (_controller)
    {
        _controller->Init();
    }
    // The callback is queued for the next frame even without a controller, and it does not wait
    // for the permission routine that Init starts.
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void NotificationsModule::Stop()
{
    Module::Stop();
    DisposeRuntime();
}

void NotificationsModule::DisposeRuntime()
{
    if (_controller)
    {
        // Dispose may schedule notifications once more, so it runs while the controller is still
        // owned and the module's references are intact. A second call finds null and does nothing.
        _controller->Dispose();
    }
    _controller.reset();
}

} // namespace Engagement::Notifications
