#pragma once

#include "economy/improvements/GeneratorModifiers.h"
#include "framework/blocks/IAction.h"

#include <memory>
#include <type_traits>

namespace Economy::Generators {
class ImproveGeneratorsIncomeActionController;
class ImproveGeneratorsRateActionController;
class ImproveGeneratorsUpgradeCostActionController;
class ImproveOfflineRewardActionController;
} // namespace Economy::Generators

namespace Economy::Improvements {

namespace Detail {
// The module's lists may hold objects, pointers or owning pointers; all read the same.
template <typename T>
T* Address(T& value)
{
    return &value;
}

template <typename T>
T* Address(T* value)
{
    return value;
}

template <typename T>
T* Address(const std::unique_ptr<T>& value)
{
    return value.get();
}

template <typename T>
T* Address(const std::shared_ptr<T>& value)
{
    return value.get();
}
} // namespace Detail

/// The factors the special improvements put on the tower, gathered for the information screens.
/// It only reads: nothing is applied or stored. Main thread only.
class GeneratorStatsHelper final
{
public:
    GeneratorStatsHelper() = delete;

    /// The four factors of a special improvements module: for every improvement of its controller,
    /// in list order, with a level above 0 and a mechanic controller, the mechanic's running
    /// multiplier multiplies the factor of its kind (income, rate, upgrade cost, offline reward,
    /// tested in that order; a kind derived from one counts as it). Other mechanics are ignored;
    /// a module without a controller gives four factors of 1.
    ///
    /// The module is read through `Controller()`, the controller's `SpecialImprovements()` and each
    /// improvement's `Level()` and `MechanicController()`. The four mechanic kinds are the
    /// generator improvement actions' controllers; the caller includes their declarations.
    template <
        typename TIncome = Generators::ImproveGeneratorsIncomeActionController,
        typename TRate = Generators::ImproveGeneratorsRateActionController,
        typename TUpgradeCost = Generators::ImproveGeneratorsUpgradeCostActionController,
        typename TOffline = Generators::ImproveOfflineRewardActionController, typename TModule>
    static GeneratorModifiers GetSpecialImprovementsModifiers(const TModule& specialImprovementsModule)
    {
        GeneratorModifiers modifiers;
        auto* controller = Detail::Address(specialImprovementsModule.Controller());
        if (controller == nullptr)
        {
            return modifiers;
        }
        for (const auto& entry : controller->SpecialImprovements())
        {
            auto* improvement = Detail::Address(entry);
            if (improvement == nullptr || improvement->Level() <= 0)
            {
                continue;
            }
            const Framework::IActionController* mechanic = Detail::Address(improvement->MechanicController());
            if (mechanic == nullptr)
            {
                continue;
            }
            if (const auto* income = dynamic_cast<const TIncome*>(mechanic))
            {
                modifiers.SetPowerMultiplier(modifiers.PowerMultiplier() * income->CurrentMultiplier());
            }
            else if (const auto* rate = dynamic_cast<const TRate*>(mechanic))
            {
                modifiers.SetRateMultiplier(modifiers.RateMultiplier() * rate->CurrentMultiplier());
            }
            else if (const auto* cost = dynamic_cast<const TUpgradeCost*>(mechanic))
            {
                modifiers.SetUpgradeCostMultiplier(modifiers.UpgradeCostMultiplier() * cost->CurrentMultiplier());
            }
            else if (const auto* offline = dynamic_cast<const TOffline*>(mechanic))
            {
                modifiers.SetOfflineMultiplier(modifiers.OfflineMultiplier() * offline->CurrentMultiplier());
            }
        }
        return modifiers;
    }
};

} // namespace Economy::Improvements
