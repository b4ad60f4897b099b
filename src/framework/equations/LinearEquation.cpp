/*
 * Computes a base value plus a whole number of steps set by the level, and copies its two numbers
 * to and from a record.
 */
#include "framework/equations/LinearEquation.h"

#include "framework/config/RecordReader.h"
#include "framework/equations/EquationVars.h"
#include "platform/io/FieldWriter.h"

#include <cmath>

namespace Framework {

double LinearEquation::Calc(std::span<const double> vars) const
{
    // With base 100 and multiplier 0.5, level 5 gives floor(2.5) = 2 and a result of 102. A
    // negative multiplier rounds down too: -0.5 gives floor(-2.5) = -3 and 97.
    const uint32_t level = EquationVars::ToUnsigned(EquationVars::First(vars));
    const float steps = std::floor(_levelMultiplier * static_cast<float>(level));
    // The sum is taken in double, so the base is not narrowed to float.
    return _baseValue + static_cast<double>(steps);
}

std::unique_ptr<IEquationConfig> LinearEquation::GetConfig() const
{
    auto config = std::make_unique<LinearEquationConfig>();
    config->baseValue = _baseValue;
    config->levelMultiplier = _levelMultiplier;
    return config;
}

bool LinearEquationConfig::Read(const Platform::FieldReader& data)
{
    RecordReader read(data);
    read("baseValue", baseValue)("levelMultiplier", levelMultiplier);
    return read.Ok();
}

void LinearEquationConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("baseValue", baseValue);
    data.Write("levelMultiplier", levelMultiplier);
}

std::unique_ptr<IEquation> LinearEquationConfig::Get() const
{
    return std::make_unique<LinearEquation>(baseValue, levelMultiplier);
}

} // namespace Framework
