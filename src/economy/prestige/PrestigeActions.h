#pragma once

#include "economy/generators/GeneratorConditions.h"
#include "framework/blocks/IAction.h"
#include "framework/blocks/IDynamicValue.h"
#include "framework/blocks/IEquation.h"
#include "framework/config/ConfigRecord.h"
#include "platform/core/Event.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Economy::Prestige {

class PrestigeModule;
class ImprovePrestigeCurrencyRewardActionConfig;
class ImproveNoResetOnPrestigePriceActionConfig;

using PrestigeModuleBinding = Framework::ModuleBinding<PrestigeModule>;

/// Raises the prestige currency every prestige grants by a level-based factor (special
/// improvements).
class ImprovePrestigeCurrencyRewardAction final : public Framework::IAction
{
public:
    explicit ImprovePrestigeCurrencyRewardAction(const ImprovePrestigeCurrencyRewardActionConfig& config);
    ImprovePrestigeCurrencyRewardAction(
        PrestigeModule* module, std::unique_ptr<Framework::IEquation> multiplierEquation);

    PrestigeModule* GetPrestigeModule() const { return _prestigeModule->Module(); }

    const Framework::IEquation* MultiplierEquation() const { return _multiplierEquation.get(); }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    std::shared_ptr<PrestigeModuleBinding> _prestigeModule;
    std::unique_ptr<Framework::IEquation> _multiplierEquation;
};

/// Keeps the running sum of the reward values; each execution applies the ratio of the new sum
/// to the old one to the controller's reward multiplier.
class ImprovePrestigeCurrencyRewardActionController final : public Framework::IActionController
{
public:
    explicit ImprovePrestigeCurrencyRewardActionController(ImprovePrestigeCurrencyRewardAction& action)
        : _action(action)
    { }

    /// False while the prestige module is not initialised.
    bool Execute(std::span<const double> args) override;
    /// The equation at [level].
    double GetMultiplier(int level) const;

    double CurrentMultiplier() const { return _currentMultiplier; }

private:
    ImprovePrestigeCurrencyRewardAction& _action;
    double _currentMultiplier = 0.0;
};

/// Discounts the price of a prestige that keeps the progress.
class ImproveNoResetOnPrestigePriceAction final : public Framework::IAction
{
public:
    explicit ImproveNoResetOnPrestigePriceAction(const ImproveNoResetOnPrestigePriceActionConfig& config);
    ImproveNoResetOnPrestigePriceAction(PrestigeModule* module, float improveFactorSubstract);

    PrestigeModule* GetPrestigeModule() const { return _prestigeModule->Module(); }

    float ImproveFactorSubstract() const { return _improveFactorSubstract; }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    std::shared_ptr<PrestigeModuleBinding> _prestigeModule;
    float _improveFactorSubstract = 0.0f;
};

class ImproveNoResetOnPrestigePriceActionController final : public Framework::IActionController
{
public:
    explicit ImproveNoResetOnPrestigePriceActionController(ImproveNoResetOnPrestigePriceAction& action)
        : _action(action)
    { }

    /// The arguments are not used; false while the prestige module is not initialised.
    bool Execute(std::span<const double> args) override;

private:
    ImproveNoResetOnPrestigePriceAction& _action;
};

/// The prestige count as a value that screens and missions can follow. An asset
/// ("PrestigesDynamicValue") with the field "_prestigeModule" (the module's asset name).
class PrestigesDynamicValue final : public Platform::DataAsset, public Framework::IDynamicValue
{
public:
    PrestigesDynamicValue() = default;
    explicit PrestigesDynamicValue(PrestigeModule* module);

    PrestigeModule* GetPrestigeModule() const { return _prestigeModule.Get(); }

    std::unique_ptr<Framework::IDynamicValueController> GetController() override;
    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::Ref<PrestigeModule> _prestigeModule;
};

/// `Value` is the prestige count; `OnValueChange(+1)` after every prestige.
class PrestigesDynamicValueController final : public Framework::IDynamicValueController
{
public:
    explicit PrestigesDynamicValueController(PrestigesDynamicValue& dynamicValue);
    ~PrestigesDynamicValueController() override;

    double Value() const override;

    Platform::Sink<double> OnValueChange() override { return Platform::Sink<double>(_onValueChange); }

    void Dispose();

private:
    void SubscribeToPrestige(PrestigeModule& module);

    PrestigesDynamicValue& _dynamicValue;
    Platform::Subscription _initializeSubscription;
    Platform::Subscription _prestigeSubscription;
    Platform::Event<double> _onValueChange;
};

/// Record: "prestigeModule" (module key), "multiplierEquation".
class ImprovePrestigeCurrencyRewardActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Prestige.ImprovePrestigeCurrencyRewardActionConfig";

    std::string prestigeModule;
    Framework::EquationConfig multiplierEquation;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

/// Record: "prestigeModule" (module key), "improveFactorSubstract".
class ImproveNoResetOnPrestigePriceActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Prestige.ImproveNoResetOnPrestigePriceActionConfig";

    std::string prestigeModule;
    float improveFactorSubstract = 0.0f;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

} // namespace Economy::Prestige
