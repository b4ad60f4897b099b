#pragma once

#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Object.h"

namespace Economy {
class CurrencyController;
}

namespace Economy::Expansions {

/// The settings of the floors' expansions: the persistence fields and "_rewardCurrency" (the
/// currency asset that expansion rewards pay into). Main thread only.
class GeneratorsExpansionsSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    CurrencyController* RewardCurrency() const { return _rewardCurrency.Get(); }

    /// For settings made in code (tests).
    void SetRewardCurrency(CurrencyController* currency);

private:
    Platform::Ref<CurrencyController> _rewardCurrency;
};

} // namespace Economy::Expansions
