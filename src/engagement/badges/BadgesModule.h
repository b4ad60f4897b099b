#pragma once

#include "engagement/badges/BadgesController.h"
#include "engagement/badges/BadgesSettings.h"
#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"

#include <memory>

namespace Engagement::Badges {

class BadgesPersistenceManager;

/// The badges. Field: "_settings" (a `BadgesSettings` asset). Set up only: it has no
/// initialisation of its own. Main thread only.
class BadgesModule final : public Framework::Module
{
public:
    BadgesModule();
    ~BadgesModule() override;

    bool StartsAlongsideEarlierModules() const override { return true; }

    void Deserialize(const Platform::FieldReader& fields) override;

    BadgesSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(BadgesSettings* settings) { _settings.Set(settings); }

    /// Null before set-up.
    BadgesController* Controller() const { return _controller.get(); }

    BadgesPersistenceManager* Persistence() const { return _persistence.get(); }

    void Stop() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override;

private:
    Framework::SettingsSlot<BadgesSettings> _settings;
    std::unique_ptr<BadgesPersistenceManager> _persistence;
    std::unique_ptr<BadgesController> _controller;
};

} // namespace Engagement::Badges
