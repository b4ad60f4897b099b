#pragma once

#include "framework/blocks/IAction.h"
#include "framework/blocks/IEquation.h"
#include "framework/config/ConfigRecord.h"
#include "framework/modules/ModuleBinding.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engagement::DynamicInteractiveElements {

class DynamicInteractiveElementsModule;

using DynamicInteractiveElementsModuleBinding = Framework::ModuleBinding<DynamicInteractiveElementsModule>;

/// Shortens the wait between bonus objects by an amount from its equation (a special fish's or
/// a special improvement's mechanic).
class ImproveDynamicInteractiveElementsRateAction final : public Framework::IAction
{
public:
    ImproveDynamicInteractiveElementsRateAction(
        std::shared_ptr<DynamicInteractiveElementsModuleBinding> module,
        std::unique_ptr<Framework::IEquation> improveFactorEquation);
    ~ImproveDynamicInteractiveElementsRateAction() override;

    /// Null until the module has arrived, or when there is none.
    DynamicInteractiveElementsModule* GetDynamicInteractiveElementsModule() const { return _module->Module(); }

    const Framework::IEquation* ImproveFactorEquation() const { return _improveFactorEquation.get(); }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    std::shared_ptr<DynamicInteractiveElementsModuleBinding> _module;
    std::unique_ptr<Framework::IEquation> _improveFactorEquation;
};

/// One user of the action. Repeated executions lower the waiting multiplier by the sum of their
/// amounts (1 - sum overall), never compounding them; the sum is kept below 1 so that the
/// multiplier stays positive.
class ImproveDynamicInteractiveElementsRateActionController final : public Framework::IActionController
{
public:
    explicit ImproveDynamicInteractiveElementsRateActionController(ImproveDynamicInteractiveElementsRateAction& action);

    /// With two arguments or more: the sum of the equation over i from args[1] to args[0] - 1
    /// (both truncated); with fewer: the equation of the arguments. False (nothing changed)
    /// while the module is not there or not initialised.
    bool Execute(std::span<const double> args) override;

    float CurrentMultiplier() const { return _currentMultiplier; }

private:
    ImproveDynamicInteractiveElementsRateAction& _action;
    float _currentMultiplier = 0.0f;
};

/// {"dynamicInteractiveElementsModule": module key, "improveFactorEquation": {"type", "data"}}.
class ImproveDynamicInteractiveElementsRateActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.DynamicInteractiveElements."
                                                  "ImproveDynamicInteractiveElementsRateActionConfig";

    std::string dynamicInteractiveElementsModule;
    Framework::EquationConfig improveFactorEquation;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

} // namespace Engagement::DynamicInteractiveElements
