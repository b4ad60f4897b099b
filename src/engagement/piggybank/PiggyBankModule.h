#pragma once

#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankSettings.h"
#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"

#include <memory>

namespace Engagement::PiggyBank {

class PiggyBankPersistenceManager;

/// The piggy bank. Field: "_settings" (a `PiggyBankSettings` asset). Holds no interface: the
/// popup and the store row read its controller and call `Crack` after the purchase. Main thread
/// only.
class PiggyBankModule final : public Framework::Module
{
public:
    PiggyBankModule();
    ~PiggyBankModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    PiggyBankSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(PiggyBankSettings* settings) { _settings.Set(settings); }

    /// Null before set-up and after a stop.
    PiggyBankController* Controller() const { return _controller.get(); }

    PiggyBankPersistenceManager* Persistence() const { return _persistence.get(); }

    void Stop() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    void DisposeRuntime();

    Framework::SettingsSlot<PiggyBankSettings> _settings;
    std::unique_ptr<PiggyBankPersistenceManager> _persistence;
    std::unique_ptr<PiggyBankController> _controller;
};

} // namespace Engagement::PiggyBank
