/*
 * Turns an equation's result into a shorter wait between bonus objects. The config record builds
 * the action, the action hands out controllers, and each of these keeps its own running
 * multiplier. Execute lowers that multiplier by the computed amount and passes the ratio of new to
 * old to the elements controller, which scales by factors. The module is looked up at each
 * execution, so an action can be made before its module is there.
 */
#include "engagement/interactiveelements/ImproveDynamicInteractiveElementsRateAction.h"

#include "engagement/interactiveelements/DynamicInteractiveElementsController.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsModule.h"
#include "framework/config/RecordReader.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engagement::DynamicInteractiveElements {

namespace {
constexpr std::string_view kLogClass = "ImproveDynamicInteractiveElementsRateAction";
/// Bounds the sum over levels an argument pair may ask for.
constexpr double kMaxLevels = 100000.0;
} // namespace

ImproveDynamicInteractiveElementsRateAction::ImproveDynamicInteractiveElementsRateAction(
    std::shared_ptr<DynamicInteractiveElementsModuleBinding> module,
    std::unique_ptr<Framework::IEquation> improveFactorEquation)
    : _module(std::move(module))
    , _improveFactorEquation(std::move(improveFactorEquation))
{ }

ImproveDynamicInteractiveElementsRateAction::~ImproveDynamicInteractiveElementsRateAction() = default;

std::unique_ptr<Framework::IActionController> ImproveDynamicInteractiveElementsRateAction::GetController()
{
    // The new controller keeps a reference to this action, so the action has to outlive it. Its
    // running multiplier starts afresh and is not shared with other users.
    return std::make_unique<ImproveDynamicInteractiveElementsRateActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> ImproveDynamicInteractiveElementsRateAction::GetConfig() const
{
    auto config = std::make_unique<ImproveDynamicInteractiveElementsRateActionConfig>();
    config->dynamicInteractiveElementsModule = _module->Key();
    config->improveFactorEquation = Framework::EquationConfig::FromModel(_improveFactorEquation.get());
    return config;
}

ImproveDynamicInteractiveElementsRateActionController::ImproveDynamicInteractiveElementsRateActionController(
    ImproveDynamicInteractiveElementsRateAction& action)
    : _action(action)
{ }

bool ImproveDynamicInteractiveElementsRateActionController::Execute(std::span<const double> args)
{
    DynamicInteractiveElementsModule* module = _action.GetDynamicInteractiveElementsModule();
    DynamicInteractiveElementsController* controller = module != nullptr ? module->Controller() : nullptr;
    if (module == nullptr || !module->IsInitialized() || controller == nullptr)
    {
        return false;
    }
    const Framework::IEquation* equation = _action.ImproveFactorEquation();
    double amount = 0.0;
    // Without an equation the amount stays 0: the factor works out as 1 and the call still answers
    // true.
    if (equation != nullptr)
    {
        if (args.size() >= 2)
        {
            // The upper bound comes first in the arguments: {5, 2} sums the equation at 2, 3 and
            // 4. A bound that is not finite counts as 0, and an upper bound at or below the lower
            // one gives an empty sum.
            const double to = std::isfinite(args[0]) ? std::trunc(args[0]) : 0.0;
            const double from = std::isfinite(args[1]) ? std::trunc(args[1]) : 0.0;
            const double last = std::min(to, from + kMaxLevels);
            for (double i = from; i < last; i += 1.0)
            {
                const double vars[] = {i};
                amount += static_cast<float>(equation->Calc(vars));
            }
        }
        else
        {
            amount = equation->Calc(args);
        }
    }
    // One NaN or infinite term spoils the whole sum, so this single test after the loop covers
    // both branches.
    if (!std::isfinite(amount))
    {
        Framework::Log::Error(kLogClass, "the rate improvement is not a number; nothing changes");
        return false;
    }
    const float m = _currentMultiplier;
    // 0 marks a controller that has not run yet; its first execution starts from 1.
    const float base = m != 0.0f ? m : 1.0f;
    // The running sum stays below 1: the waiting multiplier never reaches 0 or below.
    const float next =
        std::max(base - static_cast<float>(amount), DynamicInteractiveElementsController::kMinWaitingMultiplier);
    _currentMultiplier = next;
    // Passing the ratio makes the amounts add up and not compound. Two amounts of 0.2 go 1 to 0.8
    // (factor 0.8), then 0.8 to 0.6 (factor 0.75), and 0.8 times 0.75 is 0.6. Once the floor is
    // reached, further positive amounts give factor 1.
    controller->ImproveWaitingMultiplier(next / base);
    return true;
}

bool ImproveDynamicInteractiveElementsRateActionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("dynamicInteractiveElementsModule", dynamicInteractiveElementsModule);
    const Platform::FieldReader equation = data.Child("improveFactorEquation");
    // A missing or null equation is accepted and leaves the member as it was; any other value that
    // is not a record fails the read.
    if (equation.IsValid() && !equation.IsNull())
    {
        if (!equation.IsObject())
        {
            equation.Error("an equation should be a record with \"type\" and \"data\"");
            fields.Fail();
        }
        else
        {
            improveFactorEquation = Framework::EquationConfig::Read(equation);
        }
    }
    return fields.Ok();
}

void ImproveDynamicInteractiveElementsRateActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("dynamicInteractiveElementsModule", dynamicInteractiveElementsModule);
    // The equation is written into its own writer first, then nested under its key, the shape that
    // Read expects.
    Platform::FieldWriter equation;
    improveFactorEquation.Write(equation);
    data.Write("improveFactorEquation", equation);
}

std::unique_ptr<Framework::IAction> ImproveDynamicInteractiveElementsRateActionConfig::Get() const
{
    // The module is bound by its key, and Execute answers false for as long as the binding gives
    // no module.
    return std::make_unique<ImproveDynamicInteractiveElementsRateAction>(
        DynamicInteractiveElementsModuleBinding::Resolve(dynamicInteractiveElementsModule),
        improveFactorEquation.Get("improveFactorEquation"));
}

} // namespace Engagement::DynamicInteractiveElements
