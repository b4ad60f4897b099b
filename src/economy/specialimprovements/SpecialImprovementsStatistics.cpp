/*
 * Sums up what the bought improvements do to the generators by reading the running multipliers of
 * their mechanics. It walks the controller's list once and sorts each mechanic by its concrete
 * type into one of four factors. Multipliers of the same kind are multiplied, not added, so two
 * income mechanics at 2 and 1.5 give a power factor of 3.
 */
#include "economy/specialimprovements/SpecialImprovementsStatistics.h"

#include "economy/generators/GeneratorActions.h"
#include "economy/specialimprovements/SpecialImprovement.h"
#include "economy/specialimprovements/SpecialImprovementsController.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"

namespace Economy::SpecialImprovements {

GeneratorModifiers GetSpecialImprovementsModifiers(const SpecialImprovementsModule& module)
{
    GeneratorModifiers modifiers;
    const SpecialImprovementsController* controller = module.Controller();
    if (controller == nullptr)
    {
        return modifiers;
    }
    for (const auto& improvement : controller->SpecialImprovements())
    {
        // Levels of 0 are passed over, so an improvement that was not bought cannot affect a
        // factor.
        if (!improvement || improvement->Level() <= 0)
        {
            continue;
        }
        const Framework::IActionController* mechanic = improvement->MechanicController();
        // The casts are tried in turn and the first match ends the chain, so a mechanic counts
        // towards one factor at most. A null mechanic fails each cast and adds nothing.
        if (const auto* income = dynamic_cast<const Generators::ImproveGeneratorsIncomeActionController*>(mechanic))
        {
            modifiers.SetPowerMultiplier(modifiers.PowerMultiplier() * income->CurrentMultiplier());
        }
        else if (const auto* rate = dynamic_cast<const Generators::ImproveGeneratorsRateActionController*>(mechanic))
        {
            modifiers.SetRateMultiplier(modifiers.RateMultiplier() * rate->CurrentMultiplier());
        }
        else if (
            const auto* cost = dynamic_cast<const Generators::ImproveGeneratorsUpgradeCostActionController*>(mechanic))
        {
            modifiers.SetUpgradeCostMultiplier(modifiers.UpgradeCostMultiplier() * cost->CurrentMultiplier());
        }
        else if (const auto* offline = dynamic_cast<const Generators::ImproveOfflineRewardActionController*>(mechanic))
        {
            modifiers.SetOfflineMultiplier(modifiers.OfflineMultiplier() * offline->CurrentMultiplier());
        }
    }
    return modifiers;
}

} // namespace Economy::SpecialImprovements
