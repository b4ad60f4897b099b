/*
 * Sets up the badges by building the save manager and then the controller that restores from it.
 * Running set-up again replaces both.
 */
#include "engagement/badges/BadgesModule.h"

#include "engagement/badges/BadgesPersistenceManager.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Engagement::Badges {

BadgesModule::BadgesModule() = default;

// Defined here, where BadgesPersistenceManager is a complete type, as unique_ptr needs to delete
// it.
BadgesModule::~BadgesModule() = default;

void BadgesModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

void BadgesModule::RunSetup(Framework::Callback callback)
{
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error("BadgesModule", "{0} has no settings", Key());
    }
    if (_persistence)
    {
        _persistence->Dispose();
    }
    _controller.reset();
    // The order matters: the controller's constructor reads the data through Persistence(), so the
    // manager must exist first and Clear must wait until after.
    _persistence = std::make_unique<BadgesPersistenceManager>(*this, Settings());
    _controller = std::make_unique<BadgesController>(*this);
    _persistence->Clear();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
    }
    else if (callback)
    {
        // Without an engine there is no next frame, so the callback runs before RunSetup returns.
        callback();
    }
}

void BadgesModule::Stop()
{
    Module::Stop();
    if (_persistence)
    {
        _persistence->Dispose();
    }
}

} // namespace Engagement::Badges
