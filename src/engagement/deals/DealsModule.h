#pragma once

#include "framework/modules/Module.h"
#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Object.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Engagement::Deals {

/// The deals' settings: where "Deals_<version>.gd" is kept. Fields: the persistence fields.
class DealsSettings : public Framework::PersistenceSettings
{ };

/// Runs the deals. For now it only takes note of the deals that other features mark as bought
/// (the no-adverts deal, ended by the game state).
class DealsController final
{
public:
    /// Ends the deal of that key as bought.
    void MarkDealAsPurchasedByKey(std::string_view key);

    bool IsMarkedAsPurchased(std::string_view key) const { return _purchased.contains(std::string(key)); }

private:
    std::set<std::string> _purchased;
};

/// The deals module. Field: "_settings" (the `DealsSettings` asset name). Main thread only.
class DealsModule : public Framework::Module
{
public:
    DealsModule();
    ~DealsModule() override;

    DealsSettings* Settings() const { return _settings.Get(); }

    /// Exists from set-up until the module is cleared.
    DealsController* Controller() const { return _controller.get(); }

    std::string PersistenceKey() const override;
    void Deserialize(const Platform::FieldReader& fields) override;

    void SetSettings(DealsSettings* settings) { _settings = settings; }

protected:
    void RunSetup(Framework::Callback callback) override;

private:
    Platform::Ref<DealsSettings> _settings;
    std::unique_ptr<DealsController> _controller;
};

} // namespace Engagement::Deals
