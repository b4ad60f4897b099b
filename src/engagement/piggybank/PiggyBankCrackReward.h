#pragma once

#include "engagement/piggybank/ImprovePiggyBankRewardAction.h"
#include "framework/blocks/IReward.h"
#include "framework/config/ConfigRecord.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engagement::PiggyBank {

/// What the piggy-bank product grants when its payment arrives later (a pending purchase): the
/// bank cracks, paying its content as a crack does.
class PiggyBankCrackReward final : public Framework::IReward
{
public:
    explicit PiggyBankCrackReward(std::shared_ptr<PiggyBankModuleBinding> module);

    /// Null until the module has arrived, or when there is none.
    PiggyBankModule* GetPiggyBankModule() const { return _module->Module(); }

    /// Null (logged) while the bank is not set up, so that a pending payment stays pending
    /// instead of being confirmed for nothing.
    std::unique_ptr<Framework::IRewardController> GetController() override;
    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override;

private:
    std::shared_ptr<PiggyBankModuleBinding> _module;
};

/// Cracks the bank once; it cannot be multiplied.
class PiggyBankCrackRewardController final : public Framework::IRewardController
{
public:
    explicit PiggyBankCrackRewardController(PiggyBankCrackReward& reward);

    bool CanBeMultiplied() const override { return false; }

    /// Cracks the bank, whatever it holds (the payment was made); nothing when it is gone.
    void Take() override;
    /// The multiplier is ignored.
    void Take(float multiplier) override;

private:
    PiggyBankCrackReward& _reward;
    bool _taken = false;
};

/// {"piggyBankModule": module key}.
class PiggyBankCrackRewardConfig final : public Framework::IRewardConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.Tidemoor.PiggyBankCrackRewardConfig";

    std::string piggyBankModule;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IReward> Get() const override;
};

} // namespace Engagement::PiggyBank
