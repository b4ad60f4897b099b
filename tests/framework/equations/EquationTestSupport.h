#pragma once

#include "framework/blocks/IEquation.h"
#include "framework/config/ConfigRecord.h"

#include <array>
#include <string>

namespace Testing {

inline double CalcAt(const Framework::IEquation& equation, double x)
{
    const std::array<double, 1> vars{x};
    return equation.Calc(vars);
}

/// An equation record of `type` with `data`, as stored in a settings file.
inline Framework::EquationConfig EquationRecord(std::string_view type, std::string_view data)
{
    return Framework::EquationConfig(std::string(type), std::string(data));
}

} // namespace Testing
