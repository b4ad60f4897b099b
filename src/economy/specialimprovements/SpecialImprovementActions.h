#pragma once

#include "economy/generators/GeneratorConditions.h"
#include "framework/blocks/IAction.h"
#include "framework/blocks/IEquation.h"
#include "framework/config/ConfigRecord.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Economy::SpecialImprovements {

class SpecialImprovementsModule;
class ImproveSpecialImprovementUpgradeCostActionConfig;

using SpecialImprovementsModuleBinding = Framework::ModuleBinding<SpecialImprovementsModule>;

/// How far the price-lowering action may take its running value: its reductions together never
/// remove more than 95 % of a price, so that no level becomes free (or pays the player).
inline constexpr float kMinUpgradeCostRunningValue = 0.05f;

/// Lowers the prices of special improvements by level-based fractions: of every improvement, or
/// of the one at `ImproveIndex` in the settings' order.
class ImproveSpecialImprovementUpgradeCostAction final : public Framework::IAction
{
public:
    explicit ImproveSpecialImprovementUpgradeCostAction(const ImproveSpecialImprovementUpgradeCostActionConfig& config);
    ImproveSpecialImprovementUpgradeCostAction(
        SpecialImprovementsModule* module, std::unique_ptr<Framework::IEquation> improveFactorEquation,
        int improveIndex);
    ~ImproveSpecialImprovementUpgradeCostAction() override;

    SpecialImprovementsModule* GetSpecialImprovementsModule() const { return _specialImprovementsModule->Module(); }

    const Framework::IEquation* ImproveFactorEquation() const { return _improveFactorEquation.get(); }

    /// -1: every improvement; otherwise the position of one improvement.
    int ImproveIndex() const { return _improveIndex; }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    std::shared_ptr<SpecialImprovementsModuleBinding> _specialImprovementsModule;
    std::unique_ptr<Framework::IEquation> _improveFactorEquation;
    int _improveIndex = -1;
};

/// Keeps one minus the sum of the reductions applied (0 before the first execution); each
/// execution applies the ratio of the new value to the old one to the affected prices.
class ImproveSpecialImprovementUpgradeCostActionController final : public Framework::IActionController
{
public:
    explicit ImproveSpecialImprovementUpgradeCostActionController(ImproveSpecialImprovementUpgradeCostAction& action)
        : _action(action)
    { }

    /// With [end, start] the reductions of levels start to end - 1, with [level] that level's.
    /// False, changing nothing, while the module is not ready.
    bool Execute(std::span<const double> args) override;
    /// The reduction of one level.
    float GetImproveFactor(int level) const;

    float CurrentMultiplier() const { return _currentMultiplier; }

private:
    ImproveSpecialImprovementUpgradeCostAction& _action;
    float _currentMultiplier = 0.0f;
};

/// Record: "specialImprovementsModule" (module key), "improveFactorEquation" (an equation
/// record), "improveIndex" (default -1).
class ImproveSpecialImprovementUpgradeCostActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.SpecialImprovements.ImproveSpecialImprovementUpgradeCostActionConfig";

    std::string specialImprovementsModule;
    Framework::EquationConfig improveFactorEquation;
    int improveIndex = -1;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

} // namespace Economy::SpecialImprovements
