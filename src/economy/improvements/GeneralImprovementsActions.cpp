/*
 * Lets a configured action restart the general improvements of one module. The record resolves the
 * module key into an action, the action hands out a controller, and Execute passes the restart on
 * to the module's own controller. The module is looked up once, when the action is built, but its
 * readiness is tested at each run, so an action may be built before the module is initialised.
 */
#include "economy/improvements/GeneralImprovementsActions.h"

#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Economy::Improvements {

RestartGeneralImprovementsAction::RestartGeneralImprovementsAction(GeneralImprovementsModule* module)
    : _generalImprovementsModule(module)
{ }

// The returned controller refers back to this action and reads the module from it at each run, so
// the action must stay alive as long as the controller.
std::unique_ptr<Framework::IActionController> RestartGeneralImprovementsAction::GetController()
{
    return std::make_unique<RestartGeneralImprovementsActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> RestartGeneralImprovementsAction::GetConfig() const
{
    auto config = std::make_unique<RestartGeneralImprovementsActionConfig>();
    // With no module the key stays empty, and the record can still be written.
    if (const GeneralImprovementsModule* module = _generalImprovementsModule.Get())
    {
        config->generalImprovementsModule = module->Key();
    }
    return config;
}

RestartGeneralImprovementsActionController::RestartGeneralImprovementsActionController(
    RestartGeneralImprovementsAction& action)
    : _action(action)
{ }

bool RestartGeneralImprovementsActionController::Execute(std::span<const double>)
{
    GeneralImprovementsModule* module = _action.GetGeneralImprovementsModule();
    // The restart needs an initialised module that has a controller. The false result tells the
    // caller that nothing was restarted.
    if (module == nullptr || !module->IsInitialized() || module->Controller() == nullptr)
    {
        return false;
    }
    module->Controller()->Restart();
    return true;
}

bool RestartGeneralImprovementsActionConfig::Read(const Platform::FieldReader& data)
{
    data.Read("generalImprovementsModule", generalImprovementsModule);
    return true;
}

void RestartGeneralImprovementsActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("generalImprovementsModule", generalImprovementsModule);
}

// An unknown key, or a key of another kind of module, still gives an action; its Execute then
// returns false each time.
std::unique_ptr<Framework::IAction> RestartGeneralImprovementsActionConfig::Get() const
{
    auto* module = dynamic_cast<GeneralImprovementsModule*>(Framework::ModulesManager::Get(generalImprovementsModule));
    if (module == nullptr)
    {
        Framework::Log::Error(
            "RestartGeneralImprovementsAction", "no general improvements module '{0}'", generalImprovementsModule);
    }
    return std::make_unique<RestartGeneralImprovementsAction>(module);
}

} // namespace Economy::Improvements
