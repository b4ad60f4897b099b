/*
 * Builds, runs and stores an action that adds a fixed amount to the boost's factor. The config's
 * Read fills its module key and increment, Get looks the module up and creates the action, and the
 * action's controller passes the increment on to the module's own controller. GetConfig goes the
 * other way and turns a live action back into a record. The module sits behind a shared binding
 * together with its key, so the action can exist without a module; Execute then reports false.
 */
#include "economy/boost/TemporaryBoostPowerIncrementAction.h"

#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/boost/TemporaryBoostModuleLookup.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <cmath>

namespace Economy::Boost {

namespace {
constexpr std::string_view kLogClass = "TemporaryBoostPowerIncrementAction";
}

TemporaryBoostPowerIncrementAction::TemporaryBoostPowerIncrementAction(
    TemporaryBoostModule* module, std::string moduleKey, float increment)
    : _temporaryBoostModule(TemporaryBoostModuleBinding::Of(module, std::move(moduleKey)))
    , _increment(increment)
{ }

std::unique_ptr<Framework::IActionController> TemporaryBoostPowerIncrementAction::GetController()
{
    return std::make_unique<TemporaryBoostPowerIncrementActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> TemporaryBoostPowerIncrementAction::GetConfig() const
{
    auto config = std::make_unique<TemporaryBoostPowerIncrementActionConfig>();
    // The key is taken from the binding and not from the module, because the module pointer may be
    // null here.
    config->temporaryBoostModule = _temporaryBoostModule->Key();
    config->increment = _increment;
    return config;
}

TemporaryBoostPowerIncrementActionController::TemporaryBoostPowerIncrementActionController(
    TemporaryBoostPowerIncrementAction& action)
    : _action(action)
{ }

bool TemporaryBoostPowerIncrementActionController::Execute(std::span<const double> /*args*/)
{
    TemporaryBoostModule* module = _action.GetTemporaryBoostModule();
    // The null test must come first, since the other two call into the module.
    if (module == nullptr || !module->IsInitialized() || module->Controller() == nullptr)
    {
        return false;
    }
    module->Controller()->IncrementPowerMultiplier(_action.Increment());
    return true;
}

bool TemporaryBoostPowerIncrementActionConfig::Read(const Platform::FieldReader& data)
{
    data.Read("temporaryBoostModule", temporaryBoostModule);
    data.Read("increment", increment);
    // Only NaN and the infinities are refused; a negative increment such as -0.5 is accepted and
    // passed on as it is.
    if (!std::isfinite(increment))
    {
        data.Error("a boost factor increment must be a number");
        // With 0, a config that is used in spite of the failed read adds nothing, whereas a NaN
        // would spread through every later sum.
        increment = 0.0f;
        return false;
    }
    return true;
}

void TemporaryBoostPowerIncrementActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("temporaryBoostModule", temporaryBoostModule);
    data.Write("increment", increment);
}

std::unique_ptr<Framework::IAction> TemporaryBoostPowerIncrementActionConfig::Get() const
{
    return std::make_unique<TemporaryBoostPowerIncrementAction>(
        FindTemporaryBoostModule(temporaryBoostModule, kLogClass), temporaryBoostModule, increment);
}

} // namespace Economy::Boost
