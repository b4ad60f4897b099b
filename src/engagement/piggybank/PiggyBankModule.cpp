/*
 * Starts the base module, then leaves the caller's callback to the scheduler.
 */
#include "engagement/piggybank/PiggyBankModule.h"

#include "engagement/piggybank/PiggyBankPersistenceManager.h"

namespace Engagement::PiggyBank {

PiggyBankModule::PiggyBankModule() = default;

PiggyBankModule::~PiggyBankModule() = default;

void PiggyBankModule::RunInit(Framework::Callback callback)
{
    // The base gets no callback, so the caller's is handed over once.
    FeatureModule::RunInit(nullptr);
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

} // namespace Engagement::PiggyBank
