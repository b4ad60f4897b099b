/*
 * Prices levels on a geometric curve and moves that curve between its runtime form and its saved
 * record. Calc turns the loose variables into whole levels with ToLevel, then takes a single power
 * for one level, a plain product on a flat curve, or the closed form of the geometric sum.
 * GetConfig and the config's Get copy the same two numbers back and forth. Only ReadCurve checks
 * those numbers; the constructors take them as given.
 */
#include "economy/generators/GeneratorCostEquation.h"

#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <cmath>
#include <limits>

namespace Economy::Generators {

namespace {
constexpr std::string_view kLogClass = "GeneratorCostEquation";
}

uint32_t ToLevel(double value)
{
    // Written as a negated test so that NaN, for which each ordered comparison is false, also ends
    // up as level 0.
    if (!(value > 0.0))
    {
        return 0;
    }
    // Converting a double beyond the range of uint32_t is undefined behaviour in C++, so the clamp
    // has to come before the cast.
    if (value >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
    {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(value);
}

namespace Detail {
bool ReadCurve(const Platform::FieldReader& data, double& startingCost, float& factorMultCost)
{
    // Both numbers go into locals first, so a refused record leaves the caller's values as they
    // were, not half replaced.
    double cost = 0.0;
    float factor = 0.0f;
    data.Read("startingCost", cost);
    data.Read("factorMultCost", factor);
    if (!std::isfinite(cost) || cost < 0.0)
    {
        data.Error("the starting cost must be a finite number of 0 or more");
        return false;
    }
    if (!std::isfinite(factor) || factor <= 0.0f)
    {
        data.Error("the cost factor must be a finite number above 0");
        return false;
    }
    startingCost = cost;
    factorMultCost = factor;
    return true;
}
} // namespace Detail

GeneratorCostEquation::GeneratorCostEquation(double startingCost, float factorMultCost)
    : _startingCost(startingCost)
    , _factorMultCost(factorMultCost)
{ }

double GeneratorCostEquation::Calc(std::span<const double> vars) const
{
    if (vars.empty())
    {
        Framework::Log::Error(kLogClass, "the cost of a level needs the level");
        return 0.0;
    }
    const uint32_t level = ToLevel(vars[0]);
    // The factor is stored in single precision; the powers are taken on its widened value.
    const double factor = static_cast<double>(_factorMultCost);
    double result = 0.0;
    // With only [L] given, one level is bought. A count below 1, such as 0.5, truncates to 0 and
    // goes to the sum branch.
    const uint32_t count = vars.size() >= 2 ? ToLevel(vars[1]) : 1;
    if (count != 1)
    {
        if (_factorMultCost == 1.0f)
        {
            // A flat curve: every level costs the same; the geometric sum would divide 0 by 0.
            result = _startingCost * static_cast<double>(count);
        }
        else
        {
            // Saturate rather than wrap, so a huge purchase never prices as a small one.
            const uint32_t end = count > std::numeric_limits<uint32_t>::max() - level
                ? std::numeric_limits<uint32_t>::max()
                : level + count;
            const double oneMinusFactor = static_cast<double>(1.0f - _factorMultCost);
            // Closed form of s × (f^L + … + f^(end−1)). With s = 10, f = 2, L = 3 and N = 2, end
            // is 5 and the result is 10 × (8 − 32) / −1 = 240, which is 80 for level 3 plus 160
            // for level 4.
            result = _startingCost * (std::pow(factor, level) - std::pow(factor, end)) / oneMinusFactor;
        }
    }
    else
    {
        result = _startingCost * std::pow(factor, level);
    }
    // Past what doubles can hold the sum turns into inf − inf; such levels are simply unaffordable.
    if (std::isnan(result) && count != 0)
    {
        return std::numeric_limits<double>::infinity();
    }
    return result;
}

std::unique_ptr<Framework::IEquationConfig> GeneratorCostEquation::GetConfig() const
{
    return std::make_unique<GeneratorCostEquationConfig>(*this);
}

GeneratorCostEquationConfig::GeneratorCostEquationConfig(const GeneratorCostEquation& equation)
    : startingCost(equation.StartingCost())
    , factorMultCost(equation.FactorMultCost())
{ }

bool GeneratorCostEquationConfig::Read(const Platform::FieldReader& data)
{
    return Detail::ReadCurve(data, startingCost, factorMultCost);
}

void GeneratorCostEquationConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("startingCost", startingCost);
    data.Write("factorMultCost", factorMultCost);
}

std::unique_ptr<Framework::IEquation> GeneratorCostEquationConfig::Get() const
{
    return std::make_unique<GeneratorCostEquation>(startingCost, factorMultCost);
}

} // namespace Economy::Generators
