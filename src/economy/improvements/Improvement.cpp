/*
 * Works out everything about an improvement once, in the constructor, from its global index, the
 * tower and the settings. Later changes to the floors or equations do not reach an existing
 * object, so it has to be rebuilt to pick them up.
 */
#include "economy/improvements/Improvement.h"

#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/GeneralImprovementsSettings.h"

#include <array>
#include <cmath>
#include <limits>

namespace Economy::Improvements {

Improvement::Improvement(const GeneralImprovementsModule& module, int globalIndex)
    : _globalIndex(globalIndex)
{
    const Generators::GeneratorsController* generators = module.Tower();
    const int count = generators != nullptr ? static_cast<int>(generators->Generators().size()) : 0;
    // With 3 floors the cycle is 4 long: index 5 gives level 1 and floor 1, while index 7 gives
    // level 1 and local index 3, which is no floor and so means all of them. The added 1 also
    // keeps the divisor above zero without a tower.
    _level = globalIndex / (count + 1);
    _localIndex = globalIndex % (count + 1);
    if (_localIndex < count)
    {
        _target = generators->Generators()[static_cast<size_t>(_localIndex)].get();
    }
    const GeneralImprovementsSettings& settings = module.Settings();
    if (const Framework::IEquation* factor = settings.PowerMultiplierEquation())
    {
        const std::array<double, 1> vars{static_cast<double>(_level)};
        _powerMultipier = static_cast<float>(factor->Calc(vars));
    }
    if (const Framework::IEquation* price = settings.PurchaseCostEquation())
    {
        const std::array<double, 1> vars{static_cast<double>(globalIndex)};
        _purchaseCost = price->Calc(vars);
    }
    // Without a usable price nothing is for sale, rather than everything for free; a price below
    // zero would pay the player for buying.
    if (std::isnan(_purchaseCost) || settings.PurchaseCostEquation() == nullptr)
    {
        // NaN needs its own test, because it would also fail the below-zero comparison and stay as
        // the price.
        _purchaseCost = std::numeric_limits<double>::infinity();
    }
    else if (_purchaseCost < 0.0)
    {
        _purchaseCost = 0.0;
    }
}

} // namespace Economy::Improvements
