/*
 * Tracks the lowest floor level and turns each rise of it into tower-wide power and rate factors.
 * SetMinLevel scans the generators, stores the new minimum, announces it, and then multiplies in
 * the milestones between the old and new minimum. Power and rate follow the same path with their
 * own equation and last level. Listeners receive the newly earned factor, not the running total.
 */
#include "economy/generators/GeneratorsProgression.h"

#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"

#include <algorithm>
#include <limits>

namespace Economy::Generators {

namespace {
float Milestone(const Framework::IEquation* equation, uint64_t level)
{
    // Without an equation each level contributes 1, the neutral factor of the product.
    if (equation == nullptr)
    {
        return 1.0f;
    }
    const double vars[1] = {static_cast<double>(level)};
    return static_cast<float>(equation->Calc(vars));
}

/// The product of the milestone factors of the levels after `previous` up to `current`.
float Product(const Framework::IEquation* equation, uint32_t previous, uint32_t current, uint32_t last)
{
    float x = 1.0f;
    // The range excludes `previous` and ends at the smallest of the three limits. With previous 3,
    // current 8, last 6 and a higher scan limit, levels 4, 5 and 6 are multiplied. The 64-bit
    // counter keeps `previous + 1` from wrapping to 0 at the largest level.
    const uint64_t end = std::min(current, std::min(last, GeneratorsSettings::kMilestoneScanLimit));
    for (uint64_t k = static_cast<uint64_t>(previous) + 1; k <= end; k++)
    {
        x = x * Milestone(equation, k);
    }
    return x;
}
} // namespace

GeneratorsProgression::GeneratorsProgression(GeneratorsModule& context)
    : _context(context)
{
    // The stored minimum is still 0 here, so a loaded minimum of 5 applies the milestones of
    // levels 1 to 5 at once.
    SetMinLevel();
}

void GeneratorsProgression::SetMinLevel()
{
    uint32_t minimum = 0;
    const GeneratorsController* controller = _context.Controller();
    // An empty tower keeps the minimum at 0; starting from the numeric maximum would otherwise
    // leave that as the result.
    if (controller != nullptr && !controller->Generators().empty())
    {
        minimum = std::numeric_limits<uint32_t>::max();
        for (const auto& generator : controller->Generators())
        {
            minimum = std::min(minimum, generator->Level());
        }
    }
    if (minimum == _minLevel)
    {
        return;
    }
    const uint32_t previous = _minLevel;
    // Stored before the event and the multiplier steps, which compare against it. OnMinLevelChange
    // listeners therefore see the new minimum but still the old multipliers.
    _minLevel = minimum;
    _onMinLevelChange.Raise(previous);
    SetGlobalLevelPowerMultiplier(previous);
    SetGlobalLevelRateMultiplier(previous);
}

// Nothing records which levels were already applied, so repeating this call with the same previous
// level multiplies their factors in again.
void GeneratorsProgression::SetMinLevelValues(uint32_t previousMinLevel)
{
    SetGlobalLevelPowerMultiplier(previousMinLevel);
    SetGlobalLevelRateMultiplier(previousMinLevel);
}

void GeneratorsProgression::SetGlobalLevelPowerMultiplier(uint32_t previousMinLevel)
{
    if (_minLevel <= previousMinLevel)
    {
        return;
    }
    const GeneratorsSettings& settings = _context.Settings();
    const float x =
        Product(settings.PowerMultiplierEquation(), previousMinLevel, _minLevel, settings.LastPowerMultiplierLevel());
    if (x == 1.0f)
    {
        return;
    }
    // If the total is 2 and the crossed milestones give 3, the total becomes 6 and the event
    // carries 3. The total is updated first, so listeners can already read it.
    _globalPowerMultiplier = x * _globalPowerMultiplier;
    _onGlobalLevelPowerMultipliersChange.Raise(x);
}

void GeneratorsProgression::SetGlobalLevelRateMultiplier(uint32_t previousMinLevel)
{
    if (_minLevel <= previousMinLevel)
    {
        return;
    }
    const GeneratorsSettings& settings = _context.Settings();
    const float x =
        Product(settings.RateMultiplierEquation(), previousMinLevel, _minLevel, settings.LastRateMultiplierLevel());
    if (x == 1.0f)
    {
        return;
    }
    _globalRateMultiplier = x * _globalRateMultiplier;
    _onGlobalLevelRateMultipliersChange.Raise(x);
}

void GeneratorsProgression::Restart()
{
    // The fields are set directly because SetMinLevel ignores a fall when it comes to the factors
    // and would leave them as they were.
    _minLevel = 0;
    _globalPowerMultiplier = 1.0f;
    _globalRateMultiplier = 1.0f;
}

} // namespace Economy::Generators
