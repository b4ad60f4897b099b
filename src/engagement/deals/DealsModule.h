#pragma once

#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsSettings.h"
#include "framework/modules/Module.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>

namespace Engagement::Deals {

class DealsPersistenceManager;

/// The deals module ("Deals", save file "Deals_2.gd"). Field: "_settings" (the `DealsSettings`
/// asset name). Holds no interface: the HUD, the store and the promotions read its controller.
/// Main thread only.
class DealsModule final : public Framework::Module
{
public:
    DealsModule();
    ~DealsModule() override;

    bool StartsAlongsideEarlierModules() const override { return true; }

    DealsSettings* Settings() const { return _settings.Get(); }

    /// Exists from set-up until the module is stopped.
    DealsController* Controller() const { return _controller.get(); }

    DealsPersistenceManager* Persistence() const { return _persistence.get(); }

    std::string PersistenceKey() const override;
    void Deserialize(const Platform::FieldReader& fields) override;

    void SetSettings(DealsSettings* settings) { _settings = settings; }

    void Stop() override;
    void Clear() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    void DisposeRuntime();

    Platform::Ref<DealsSettings> _settings;
    std::unique_ptr<DealsPersistenceManager> _persistence;
    std::unique_ptr<DealsController> _controller;
};

} // namespace Engagement::Deals
