#pragma once

#include "framework/blocks/IAction.h"
#include "framework/modules/ModuleBinding.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engagement::PiggyBank {

class PiggyBankModule;

using PiggyBankModuleBinding = Framework::ModuleBinding<PiggyBankModule>;

/// Multiplies what a crack pays (a special fish's or a special improvement's mechanic).
class ImprovePiggyBankRewardAction final : public Framework::IAction
{
public:
    ImprovePiggyBankRewardAction(std::shared_ptr<PiggyBankModuleBinding> module, float multiplier);

    /// Null until the module has arrived, or when there is none.
    PiggyBankModule* GetPiggyBankModule() const { return _module->Module(); }

    float Multiplier() const { return _multiplier; }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    std::shared_ptr<PiggyBankModuleBinding> _module;
    float _multiplier;
};

class ImprovePiggyBankRewardActionController final : public Framework::IActionController
{
public:
    explicit ImprovePiggyBankRewardActionController(ImprovePiggyBankRewardAction& action);

    /// Multiplies the bank's improve multiplier once (the arguments are not used); false while
    /// the module is not there or not initialised.
    bool Execute(std::span<const double> args) override;

private:
    ImprovePiggyBankRewardAction& _action;
};

/// {"piggyBankModule": module key, "multiplier": factor}.
class ImprovePiggyBankRewardActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.PiggyBank.ImprovePiggyBankRewardActionConfig";

    std::string piggyBankModule;
    float multiplier = 1.0f;

    std::string_view TypeName() const override { return kTypeName; }

    /// Refuses (false, logged) a multiplier that is not a finite number above 0.
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

} // namespace Engagement::PiggyBank
