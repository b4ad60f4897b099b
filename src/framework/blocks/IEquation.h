#pragma once

#include "framework/blocks/IConfigRecord.h"

#include <memory>
#include <span>

namespace Framework {

class IEquationConfig;

/// A data-driven formula: a value computed from its variables.
class IEquation
{
public:
    virtual ~IEquation() = default;
    virtual double Calc(std::span<const double> vars) const = 0;
    virtual std::unique_ptr<IEquationConfig> GetConfig() const = 0;
};

/// The data record of an equation.
class IEquationConfig : public IConfigRecord
{
public:
    virtual ~IEquationConfig() = default;
    virtual std::unique_ptr<IEquation> Get() const = 0;
};

} // namespace Framework
