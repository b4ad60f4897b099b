#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>

namespace Economy {

class CurrencyController;
class EconomyPersistenceManager;
class EconomySettings;

/// Owns the game's currencies: restores their amounts from the economy save file at set-up,
/// starts their per-frame publication at initialisation, and saves them at stop and at pause.
/// Field: "_settings" (the `EconomySettings` asset name). Main thread only.
class EconomyModule : public Framework::Module
{
public:
    EconomyModule();
    ~EconomyModule() override;

    EconomySettings* Settings() const { return _settings.Get(); }

    /// The save-file manager; exists from set-up until stop.
    EconomyPersistenceManager* Persistence() const { return _persistence.get(); }

    /// The currency of that key in the settings; null when none.
    CurrencyController* GetCurrency(std::string_view key) const;

    std::string PersistenceKey() const override;
    void Stop() override;
    void Deserialize(const Platform::FieldReader& fields) override;

    /// For modules made in code (tests).
    void SetSettings(EconomySettings* settings);

protected:
    const Framework::ModuleSettings* BaseSettings() const override;
    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    Framework::SettingsSlot<EconomySettings> _settings;
    std::unique_ptr<EconomyPersistenceManager> _persistence;
};

} // namespace Economy
