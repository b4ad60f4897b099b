/*
 * Solves the geometric cost sum for the number of levels, so that a level and an amount of money
 * give the levels that can be bought. It shares ToLevel and ReadCurve with the cost equation, so
 * both treat levels and records alike. The two must hold the same starting cost and factor for
 * their answers to agree.
 */
#include "economy/generators/GeneratorMaxUpgradeEquation.h"

#include "economy/generators/GeneratorCostEquation.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <cmath>

namespace Economy::Generators {

GeneratorMaxUpgradeEquation::GeneratorMaxUpgradeEquation(double startingCost, float factorMultCost)
    : _startingCost(startingCost)
    , _factorMultCost(factorMultCost)
{ }

double GeneratorMaxUpgradeEquation::Calc(std::span<const double> vars) const
{
    if (vars.size() < 2)
    {
        Framework::Log::Error("GeneratorMaxUpgradeEquation", "the affordable levels need the level and the money");
        return 0.0;
    }
    const uint32_t level = ToLevel(vars[0]);
    const double money = vars[1];
    if (_factorMultCost == 1.0f)
    {
        // A flat curve: the logarithm base would be 1.
        return std::floor(money / _startingCost);
    }
    const double factor = static_cast<double>(_factorMultCost);
    // Subtracted in single precision and then widened, exactly as the cost equation does, so both
    // formulas work with the same number.
    const double oneMinusFactor = static_cast<double>(1.0f - _factorMultCost);
    // From M = s × (f^L − f^(L+N)) / (1 − f) follows f^(L+N) = f^L − M × (1 − f) / s; x is that
    // power. With s = 10, f = 2, L = 3 and M = 250, x = 8 + 25 = 33.
    const double x = std::pow(factor, level) - money * (oneMinusFactor / _startingCost);
    // Dividing the logarithms gives L + N in base f. For x = 33 that is about 5.04; less 3 and
    // rounded down it makes 2 levels.
    return std::floor(std::log(x) / std::log(factor) - static_cast<double>(level));
}

std::unique_ptr<Framework::IEquationConfig> GeneratorMaxUpgradeEquation::GetConfig() const
{
    return std::make_unique<GeneratorMaxUpgradeEquationConfig>(*this);
}

GeneratorMaxUpgradeEquationConfig::GeneratorMaxUpgradeEquationConfig(const GeneratorMaxUpgradeEquation& equation)
    : startingCost(equation.StartingCost())
    , factorMultCost(equation.FactorMultCost())
{ }

bool GeneratorMaxUpgradeEquationConfig::Read(const Platform::FieldReader& data)
{
    return Detail::ReadCurve(data, startingCost, factorMultCost);
}

void GeneratorMaxUpgradeEquationConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("startingCost", startingCost);
    data.Write("factorMultCost", factorMultCost);
}

std::unique_ptr<Framework::IEquation> GeneratorMaxUpgradeEquationConfig::Get() const
{
    return std::make_unique<GeneratorMaxUpgradeEquation>(startingCost, factorMultCost);
}

} // namespace Economy::Generators
