/*
 * Implements the action that lowers special improvement prices, together with its controller and
 * its configuration record. The record builds the action, the action makes controllers, and a
 * controller turns level arguments into a price ratio for the module's improvements. Prices
 * accumulate these ratios, so the same controller must serve successive executions; its running
 * value tells how much has already been applied.
 */
#include "economy/specialimprovements/SpecialImprovementActions.h"

#include "economy/generators/GeneratorActions.h"
#include "economy/specialimprovements/SpecialImprovementsController.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "framework/config/RecordReader.h"
#include "framework/equations/EquationVars.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <algorithm>
#include <cmath>

namespace Economy::SpecialImprovements {

// An invalid equation record leaves the equation null. The module is kept as a binding, and
// `Execute` asks that binding for the module at each run.
ImproveSpecialImprovementUpgradeCostAction::ImproveSpecialImprovementUpgradeCostAction(
    const ImproveSpecialImprovementUpgradeCostActionConfig& config)
    : _specialImprovementsModule(SpecialImprovementsModuleBinding::Resolve(config.specialImprovementsModule))
    , _improveFactorEquation(
          config.improveFactorEquation.IsValid()
              ? config.improveFactorEquation.Get("a special improvement price action")
              : nullptr)
    , _improveIndex(config.improveIndex)
{ }

ImproveSpecialImprovementUpgradeCostAction::ImproveSpecialImprovementUpgradeCostAction(
    SpecialImprovementsModule* module, std::unique_ptr<Framework::IEquation> improveFactorEquation, int improveIndex)
    : _specialImprovementsModule(SpecialImprovementsModuleBinding::Of(module))
    , _improveFactorEquation(std::move(improveFactorEquation))
    , _improveIndex(improveIndex)
{ }

ImproveSpecialImprovementUpgradeCostAction::~ImproveSpecialImprovementUpgradeCostAction() = default;

std::unique_ptr<Framework::IActionController> ImproveSpecialImprovementUpgradeCostAction::GetController()
{
    // The controller refers to this action, so the action must outlive it; `SpecialImprovement`
    // holds the mechanic by shared pointer for that purpose. A new controller starts with no
    // reductions applied.
    return std::make_unique<ImproveSpecialImprovementUpgradeCostActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> ImproveSpecialImprovementUpgradeCostAction::GetConfig() const
{
    auto config = std::make_unique<ImproveSpecialImprovementUpgradeCostActionConfig>();
    config->specialImprovementsModule = _specialImprovementsModule->Key();
    config->improveFactorEquation = Framework::EquationConfig::FromModel(_improveFactorEquation.get());
    config->improveIndex = _improveIndex;
    return config;
}

bool ImproveSpecialImprovementUpgradeCostActionController::Execute(std::span<const double> args)
{
    SpecialImprovementsModule* module = _action.GetSpecialImprovementsModule();
    // Checked before the running value changes, so a refused call can be repeated later with the
    // same arguments without counting a reduction twice.
    if (module == nullptr || !module->IsReady() || module->Controller() == nullptr)
    {
        return false;
    }
    const float a = Generators::ImprovementValues::SumFloat(_action.ImproveFactorEquation(), args);
    // 0 stands for "not executed yet" and counts as 1. The floor below keeps the stored value
    // above 0, so the two cases cannot be confused and the division is defined.
    const float old = _currentMultiplier == 0.0f ? 1.0f : _currentMultiplier;
    // Reductions add up against the original price instead of compounding. Two reductions of 0.1
    // take the value from 1 to 0.9 to 0.8, with ratios 0.9 and about 0.889, so a price of 100
    // becomes 90 and then 80. At the floor, a further reduction gives ratio 1 and changes nothing.
    const float next = std::max(old - a, kMinUpgradeCostRunningValue);
    _currentMultiplier = next;
    const float ratio = next / old;
    // Any negative index, not just -1, selects every improvement.
    if (_action.ImproveIndex() < 0)
    {
        module->Controller()->ImproveUpgradeCost(ratio);
    }
    else
    {
        module->Controller()->ImproveUpgradeCost(_action.ImproveIndex(), ratio);
    }
    return true;
}

// Only reports a level's reduction: the running value is untouched and the floor is not applied. A
// missing equation or a non-finite result counts as 0.
float ImproveSpecialImprovementUpgradeCostActionController::GetImproveFactor(int level) const
{
    const Framework::IEquation* equation = _action.ImproveFactorEquation();
    if (equation == nullptr)
    {
        return 0.0f;
    }
    const double vars[] = {static_cast<double>(level)};
    const double value = equation->Calc(vars);
    return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

bool ImproveSpecialImprovementUpgradeCostActionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("specialImprovementsModule", specialImprovementsModule);
    fields("improveIndex", improveIndex);
    // The equation is read outside `fields`, so its failure has to be passed on by hand to reach
    // the returned result.
    if (!Generators::Detail::ReadEquationMember(data, "improveFactorEquation", improveFactorEquation))
    {
        fields.Fail();
    }
    return fields.Ok();
}

void ImproveSpecialImprovementUpgradeCostActionConfig::Write(Platform::FieldWriter& data) const
{
    // The keys must stay equal to those in `Read`, or a written record loses its values when read
    // back.
    data.Write("specialImprovementsModule", specialImprovementsModule);
    Generators::Detail::WriteEquationMember(data, "improveFactorEquation", improveFactorEquation);
    data.Write("improveIndex", improveIndex);
}

std::unique_ptr<Framework::IAction> ImproveSpecialImprovementUpgradeCostActionConfig::Get() const
{
    return std::make_unique<ImproveSpecialImprovementUpgradeCostAction>(*this);
}

} // namespace Economy::SpecialImprovements
