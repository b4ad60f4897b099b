#pragma once

#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankSettings.h"
#include "framework/modules/FeatureModule.h"

namespace Engagement::PiggyBank {

class PiggyBankPersistenceManager;

/// The piggy bank. Field: "_settings" (a `PiggyBankSettings` asset). Holds no interface: the
/// popup and the store row read its controller and call `Crack` after the purchase. Main thread
/// only.
class PiggyBankModule final : public Framework::FeatureModule<
                                  PiggyBankModule, PiggyBankSettings, PiggyBankController, PiggyBankPersistenceManager>
{
public:
    PiggyBankModule();
    ~PiggyBankModule() override;

protected:
    /// Starts the income rules and answers on the next frame.
    void RunInit(Framework::Callback callback) override;
};

} // namespace Engagement::PiggyBank
